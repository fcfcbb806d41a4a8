#pragma once
// The real backend: a resizable SDL window showing the canvas letterboxed, presented with vsync.
//
//   auto r = engine::WindowRenderer::Create({.title = "成语登科", .width = 540, .height = 960});
//   if (r) engine.SetRenderer(std::move(r));
//
// The caller pumps the SDL events (the window resizes itself; the canvas follows).
#include <memory>
#include <string>

#include "engine/render/sdl_renderer.hpp"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Idiom Ladder";
  int width = 540, height = 960;  // the window's size in window coordinates
  Vec2 canvas = SdlRenderer::kDefaultCanvas;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  // tests
};

class WindowRenderer : public SdlRenderer {
 public:
  // Null (and an error log naming the reason) when there is no display or no renderer.
  static std::unique_ptr<WindowRenderer> Create(const WindowOptions& options = {});
  ~WindowRenderer() override;

  SDL_Window* window() const { return window_; }

 protected:
  void Present() override;

 private:
  explicit WindowRenderer(Vec2 canvas) : SdlRenderer(canvas) {}
  SDL_Window* window_ = nullptr;
  bool ownsVideo_ = false;
};

}  // namespace engine
