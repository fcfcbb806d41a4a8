/*
 * Draws into a memory surface with SDL's software renderer and gives the result back as pixels or
 * a PNG. The constructor creates the surface, then a renderer bound to it, and attaches that to
 * the base class. SDL may queue draw commands, so the readers flush before touching pixels.
 * Without a surface the sizes are 0, saving fails and pixels read as clear.
 */
#include "engine/render/offscreen_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

OffscreenRenderer::OffscreenRenderer(Vec2 canvas, float scale) : SdlRenderer(canvas) {
  // The negated test catches NaN as well as zero and negative scales.
  if (!(scale > 0)) scale = 1;
  int w = std::max(1, static_cast<int>(std::lround(canvasSize().x * scale)));
  int h = std::max(1, static_cast<int>(std::lround(canvasSize().y * scale)));
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::Errorf("offscreen renderer: cannot create a {}x{} surface: {}", w, h, SDL_GetError());
    Attach(nullptr);
    return;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
  if (!r) Log::Errorf("offscreen renderer: cannot create the software renderer: {}", SDL_GetError());
  Attach(r);
  // Capped at 1: a half-size picture rasterises at 0.5, a double-size one still at 1.
  if (r) textures().SetRasterScale(std::min(1.f, outputScale()));
}

OffscreenRenderer::~OffscreenRenderer() {
  // The software renderer points at surface_, so it is detached before the surface is freed.
  Detach();
  if (surface_) SDL_FreeSurface(surface_);
}

int OffscreenRenderer::width() const {
  return surface_ ? surface_->w : 0;
}

int OffscreenRenderer::height() const {
  return surface_ ? surface_->h : 0;
}

float OffscreenRenderer::outputScale() const {
  return surface_ ? static_cast<float>(surface_->w) / canvasSize().x : 1.f;
}

void OffscreenRenderer::Present() {
  SDL_RenderFlush(sdl());
}

bool OffscreenRenderer::SavePNG(const std::filesystem::path& file) const {
  if (!surface_) return false;
  if (sdl()) SDL_RenderFlush(sdl());
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
    Log::Errorf("offscreen renderer: cannot write '{}': {}", file.string(), IMG_GetError());
    return false;
  }
  return true;
}

Color OffscreenRenderer::ReadPixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  if (sdl()) SDL_RenderFlush(sdl());
  SDL_LockSurface(surface_);
  // Rows lie pitch bytes apart, which can exceed four times the width, so the row is found in
  // bytes first.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
  SDL_UnlockSurface(surface_);
  Uint8 r, g, b, a;
  SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

Color OffscreenRenderer::ReadCanvas(Vec2 p) const {
  if (!surface_) return Color::Clear();
  float sx = surface_->w / canvasSize().x, sy = surface_->h / canvasSize().y;
  // Canvas y points up while rows count down: at scale 0.5 on a 1920-high canvas, y = 1900 is row
  // 10. Flooring turns -0.5 into -1, which ReadPixel rejects, where a bare cast would give 0.
  return ReadPixel(static_cast<int>(std::floor(p.x * sx)),
                   static_cast<int>(std::floor((canvasSize().y - p.y) * sy)));
}

}  // namespace engine
