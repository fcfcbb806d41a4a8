#include "engine/render/window_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

std::unique_ptr<WindowRenderer> WindowRenderer::Create(const WindowOptions& options) {
  std::unique_ptr<WindowRenderer> self(new WindowRenderer(options.canvas));
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Errorf("window: SDL video cannot start: {}", SDL_GetError());
      return nullptr;
    }
    self->ownsVideo_ = true;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // On X11 the window's picture goes to the display as shared-memory images of just the changed
  // rectangles. SDL would otherwise put an OpenGL texture behind it, uploaded whole every frame, and
  // without a GPU that loads a software OpenGL driver taking more memory than the game.
  if (options.software && SDL_GetCurrentVideoDriver() &&
      std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                 (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  int x = options.x == WindowOptions::kCentred ? SDL_WINDOWPOS_CENTERED : options.x;
  int y = options.y == WindowOptions::kCentred ? SDL_WINDOWPOS_CENTERED : options.y;
  self->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width > 0 ? options.width : 540,
                                   options.height > 0 ? options.height : 960, flags);
  if (!self->window_) {
    Log::Errorf("window: cannot open a {}x{} window: {}", options.width, options.height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = nullptr;
  if (options.software) {
    // SDL's software renderer on a window draws into the window's picture and follows its resizes.
    r = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    if (r)
      self->incremental_ = true;
    else
      Log::Warningf("window: no software renderer on the window ({}); redrawing whole frames",
                    SDL_GetError());
  }
  if (!r) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    r = SDL_CreateRenderer(self->window_, -1, rflags);
  }
  if (!r) {
    Log::Warningf("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
    r = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    Log::Errorf("window: cannot create a renderer: {}", SDL_GetError());
    return nullptr;
  }
  self->Attach(r);
  self->SetDamageTracking(self->incremental_);
  self->textures().SetRasterScale(std::min(1.f, self->outputScale()));
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  Log::Infof("window: {}x{} ({}x{} pixels) showing a {}x{} canvas through '{}'{}", options.width,
             options.height, self->outputWidth(), self->outputHeight(),
             static_cast<int>(self->canvasSize().x), static_cast<int>(self->canvasSize().y),
             info.name ? info.name : "?", self->incremental_ ? ", drawing only what changed" : "");
  return self;
}

WindowRenderer::~WindowRenderer() {
  Detach();
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowRenderer::outputWidth() const {
  int w = 0, h = 0;
  if (sdl()) SDL_GetRendererOutputSize(sdl(), &w, &h);
  return w;
}

int WindowRenderer::outputHeight() const {
  int w = 0, h = 0;
  if (sdl()) SDL_GetRendererOutputSize(sdl(), &w, &h);
  return h;
}

float WindowRenderer::outputScale() const {
  float sx = 1, sy = 1;
  if (sdl()) SDL_RenderGetScale(sdl(), &sx, &sy);
  return std::min(sx, sy);
}

void WindowRenderer::RenderFrame(const std::vector<Node*>& roots) {
  int w = outputWidth(), h = outputHeight();
  if (w != lastW_ || h != lastH_) {
    // A new size: a new picture (the old one is gone), and pictures rasterised for the new scale.
    lastW_ = w;
    lastH_ = h;
    SetDamageTracking(damageTracking());
    textures().SetRasterScale(std::min(1.f, outputScale()));
    repaint_ = true;
  }
  SdlRenderer::RenderFrame(roots);
}

void WindowRenderer::Present() {
  if (!incremental_) {
    drawn_ = true;
    SDL_RenderPresent(sdl());
    return;
  }
  SDL_RenderFlush(sdl());
  const bool full = lastFrameFull() || repaint_;
  drawn_ = full || !lastDamage().empty();
  if (!drawn_) return;  // the window still shows this frame
  repaint_ = false;
  if (full) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  // The changed canvas rectangles in the picture's pixels (canvas y runs up, the picture's down).
  float sx = 1, sy = 1;
  SDL_Rect vp{};
  SDL_RenderGetScale(sdl(), &sx, &sy);
  SDL_RenderGetViewport(sdl(), &vp);
  const int ow = outputWidth(), oh = outputHeight();
  std::vector<SDL_Rect> rects;
  rects.reserve(lastDamage().size());
  for (const Rect& d : lastDamage()) {
    float top = canvasSize().y - (d.y + d.height);
    int x0 = static_cast<int>(std::floor((d.x + vp.x) * sx)) - 1;
    int y0 = static_cast<int>(std::floor((top + vp.y) * sy)) - 1;
    int x1 = static_cast<int>(std::ceil((d.x + d.width + vp.x) * sx)) + 1;
    int y1 = static_cast<int>(std::ceil((top + d.height + vp.y) * sy)) + 1;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, ow), y1 = std::min(y1, oh);
    if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace engine
