/*
 * Keeps the stack of clip rectangles, telling the renderer after each change, and forwards drawing
 * and resource requests to it.
 */
#include "engine/render/render_context.hpp"

#include <algorithm>

#include "engine/render/sdl_renderer.hpp"

namespace engine {

void RenderContext::PushClip(Rect r) {
  if (r.width < 0) r.width = 0;
  if (r.height < 0) r.height = 0;
  if (!clips_.empty()) {
    const Rect& top = clips_.back();
    float x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
    float x1 = std::min(r.x + r.width, top.x + top.width), y1 = std::min(r.y + r.height, top.y + top.height);
    // Stored already intersected, so popping simply restores the previous clip. Disjoint ranges
    // such as 0..10 and 20..30 give width 0, never negative.
    r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  clips_.push_back(r);
  renderer_->ApplyClip(*this);
}

void RenderContext::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  renderer_->ApplyClip(*this);
}

void RenderContext::DrawMesh(const Texture* texture, const Mesh& mesh, const Affine& world) {
  renderer_->Submit(*this, texture, mesh, world);
}

TextureCache& RenderContext::textures() const {
  return renderer_->textures();
}

GlyphAtlas& RenderContext::glyphs() const {
  return renderer_->glyphs();
}

}  // namespace engine
