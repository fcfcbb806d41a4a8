#pragma once
// What a component's Render receives while the renderer walks the tree: the node being drawn, its world
// matrix, the alpha accumulated from the canvas groups above it, the clip rectangles of the masks above
// it, and the way to draw a mesh.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Node;
class SdlRenderer;
class Texture;
class TextureCache;
class GlyphAtlas;

class RenderContext {
 public:
  explicit RenderContext(SdlRenderer& renderer) : renderer_(&renderer) {}

  Node* node() const { return node_; }
  const Affine& world() const { return world_; }
  // 0..1: the product of the canvas groups' alphas above and on this node.
  float alpha() const { return alpha_; }

  // Clipping: axis-aligned rectangles in world space; each push intersects with the ones below it.
  void PushClip(Rect worldRect);
  void PopClip();
  bool hasClip() const { return !clips_.empty(); }
  Rect clipRect() const { return clips_.empty() ? Rect{} : clips_.back(); }
  // A clip with no area: nothing below it can be seen.
  bool clipEmpty() const {
    return !clips_.empty() && (clips_.back().width <= 0 || clips_.back().height <= 0);
  }

  // Draws triangles whose positions are in the space `world` maps to the canvas. A null texture draws the
  // vertex colours alone. The context's alpha multiplies the vertex alpha.
  void DrawMesh(const Texture* texture, const Mesh& mesh, const Affine& world);
  void DrawMesh(const Texture* texture, const Mesh& mesh) { DrawMesh(texture, mesh, world_); }

  SdlRenderer& renderer() const { return *renderer_; }
  TextureCache& textures() const;
  GlyphAtlas& glyphs() const;

 private:
  friend class SdlRenderer;
  SdlRenderer* renderer_;
  Node* node_ = nullptr;
  Affine world_{};
  float alpha_ = 1;
  std::vector<Rect> clips_;
};

}  // namespace engine
