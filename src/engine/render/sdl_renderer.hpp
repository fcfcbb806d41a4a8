#pragma once
// The drawing shared by the window and the offscreen backends, on SDL2's 2D renderer.
//
// The canvas is the world space (logical units, origin bottom-left, y up), 1080x1920 by default; SDL's
// logical size scales it to the output and letterboxes it. Each frame clears the output with the letterbox
// colour, fills the canvas with the clear colour, then walks the nodes in child order: for an active node
// its canvas group (if any) multiplies the alpha, each enabled component's Render is called, its RectMask2D
// (if any) clips what follows, then its children are drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class GlyphAtlas;
class RenderContext;
class Texture;
class TextureCache;
struct RendererLife;

// What the last frame drew.
struct FrameStats {
  int drawCalls = 0;  // meshes sent to SDL
  int triangles = 0;
  int vertices = 0;
  int culled = 0;  // meshes skipped because they fell outside the canvas or the clip
};

class SdlRenderer : public Renderer {
 public:
  static constexpr Vec2 kDefaultCanvas{1080, 1920};
  ~SdlRenderer() override;

  void RenderFrame(const std::vector<Node*>& roots) override;

  Vec2 canvasSize() const { return canvas_; }
  Color clearColor() const { return clear_; }
  void SetClearColor(Color c) { clear_ = c; }
  Color letterboxColor() const { return letterbox_; }
  void SetLetterboxColor(Color c) { letterbox_ = c; }

  // A point in output pixels (window coordinates for a window, surface pixels offscreen) to canvas units,
  // honouring the letterbox. Points on the bars map outside 0..canvasSize.
  Vec2 WindowToCanvas(Vec2 windowPoint) const;
  Vec2 CanvasToWindow(Vec2 canvasPoint) const;

  TextureCache& textures() { return *textures_; }
  GlyphAtlas& glyphs() { return *glyphs_; }
  const FrameStats& stats() const { return stats_; }
  long long framesRendered() const { return frames_; }
  SDL_Renderer* sdl() const { return sdl_; }
  bool ok() const { return sdl_ != nullptr; }

  // The renderer of the current engine when it is one of ours, else the last one created and still alive.
  static SdlRenderer* Current();

 protected:
  explicit SdlRenderer(Vec2 canvasSize);
  // Takes ownership of the SDL renderer and sets the canvas up on it.
  void Attach(SDL_Renderer* renderer);
  // Called after the tree is drawn.
  virtual void Present() = 0;
  // Destroys the textures and the SDL renderer (derived classes call it before freeing what it draws on).
  void Detach();

 private:
  friend class RenderContext;
  void Visit(Node* node, const Affine& parentWorld, RenderContext& ctx);
  void Submit(RenderContext& ctx, const Texture* texture, const Mesh& mesh, const Affine& world);
  void ApplyClip(const RenderContext& ctx);

  Vec2 canvas_;
  Color clear_ = Color::Hex("#F4E9D3");
  Color letterbox_ = Color::Hex("#2B1B17");
  SDL_Renderer* sdl_ = nullptr;
  std::shared_ptr<RendererLife> life_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<GlyphAtlas> glyphs_;
  FrameStats stats_;
  long long frames_ = 0;
  std::vector<SDL_Vertex> scratch_;
  bool warnedForeignTexture_ = false;
  bool warnedBadIndex_ = false;
};

}  // namespace engine
