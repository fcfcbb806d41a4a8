#include "engine/render/window_renderer.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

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
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  self->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width > 0 ? options.width : 540,
                                   options.height > 0 ? options.height : 960, flags);
  if (!self->window_) {
    Log::Errorf("window: cannot open a {}x{} window: {}", options.width, options.height, SDL_GetError());
    return nullptr;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(self->window_, -1, rflags);
  if (!r) {
    Log::Warningf("window: no accelerated renderer ({}); drawing in software", SDL_GetError());
    r = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    Log::Errorf("window: cannot create a renderer: {}", SDL_GetError());
    return nullptr;
  }
  self->Attach(r);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  Log::Infof("window: {}x{} showing a {}x{} canvas through '{}'", options.width, options.height,
             static_cast<int>(self->canvasSize().x), static_cast<int>(self->canvasSize().y),
             info.name ? info.name : "?");
  return self;
}

WindowRenderer::~WindowRenderer() {
  Detach();
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::Present() {
  SDL_RenderPresent(sdl());
}

}  // namespace engine
