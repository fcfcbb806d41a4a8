#pragma once
// The drawing shared by the window and the offscreen backends, on SDL2's 2D renderer.
//
// The canvas is the world space (logical units, origin bottom-left, y up), 1080x1920 by default; SDL's
// logical size scales it to the output and letterboxes it. Each frame clears the output with the letterbox
// colour, fills the canvas with the clear colour, then walks the nodes in child order: for an active node
// its canvas group (if any) multiplies the alpha, each enabled component's Render is called, its RectMask2D
// (if any) clips what follows, then its children are drawn.
//
// Damage tracking (a backend that keeps its picture between frames, the offscreen one, may switch it on):
// the frame's meshes are first recorded (texture, transformed vertices, clip), then compared with the
// last frame's. Only where something changed - a mesh that appeared, vanished, moved, changed colour or
// changed places in the drawing order - is the picture cleared and drawn again, clipped to a few
// rectangles; a frame where nothing changed draws nothing. The picture is the same as a full redraw.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class GlyphAtlas;
class RenderContext;
class Texture;
class TextureCache;
struct RendererLife;

// What the last frame drew.
struct FrameStats {
  int drawCalls = 0;  // meshes the frame holds (with damage tracking, not all of them are drawn again)
  int triangles = 0;
  int vertices = 0;
  int culled = 0;     // meshes skipped because they fell outside the canvas or the clip
  int redrawn = 0;    // meshes sent to SDL this frame
  float damaged = 0;  // the part of the canvas drawn again, 0..1 (1 for a full redraw)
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
  // Redraws only what changed since the last frame (see above). Only for a backend whose picture stays
  // between frames; off by default. Switching it on or off makes the next frame a full redraw.
  void SetDamageTracking(bool on);
  bool damageTracking() const { return damageTracking_; }
  // Output pixels per canvas unit, for rasterising pictures no finer than they are shown.
  virtual float outputScale() const { return 1.f; }

  // A point in output pixels (window coordinates for a window, surface pixels offscreen) to canvas units,
  // honouring the letterbox. Points on the bars map outside 0..canvasSize.
  Vec2 WindowToCanvas(Vec2 windowPoint) const;
  Vec2 CanvasToWindow(Vec2 canvasPoint) const;

  TextureCache& textures() { return *textures_; }
  GlyphAtlas& glyphs() { return *glyphs_; }
  const FrameStats& stats() const { return stats_; }
  // Where the last frame drew: the whole output (bars included), or only these canvas rectangles
  // (none when nothing changed).
  bool lastFrameFull() const { return fullRedraw_; }
  const std::vector<Rect>& lastDamage() const { return damage_; }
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

  // One recorded mesh: its vertices and indices in the frame's arrays, where it lands, its clip.
  struct DrawItem {
    SDL_Texture* texture = nullptr;
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    Rect bounds;  // canvas units, inside the clip
    bool clipped = false;
    Rect clip;
    uint64_t hash = 0;
  };
  struct DrawList {
    std::vector<DrawItem> items;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Clear();
  };
  void ClearCanvas(const Rect* area);
  void Draw(const DrawItem& item, const DrawList& list, const Rect* area);
  // The rectangles where this frame differs from the last one; false when a full redraw is simpler.
  bool Damage(std::vector<Rect>& out) const;
  // Rewrites the triangles in scratch_ that SDL's software renderer cannot draw safely (see the .cpp)
  // into safe_ / safeIndices_; false when every triangle can go as it is.
  bool MakeSafe(const std::vector<int>& indices, size_t count, int texelsWide, int texelsHigh, Rect visible);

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
  std::vector<SDL_Vertex> safe_, polygon_, polygonScratch_;
  std::vector<int> safeIndices_;
  Vec2 pixelScale_{1, 1};  // output pixels per canvas unit this frame
  bool damageTracking_ = false;
  bool haveLastFrame_ = false;
  bool fullRedraw_ = true;
  std::vector<Rect> damage_;
  Color lastClear_;
  DrawList frame_, last_;
  bool warnedForeignTexture_ = false;
  bool warnedBadIndex_ = false;
  bool warnedNonFinite_ = false;
};

}  // namespace engine
