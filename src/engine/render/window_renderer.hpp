#pragma once
// The real backend: a resizable SDL window showing the canvas letterboxed.
//
//   auto r = engine::WindowRenderer::Create({.title = "成语登科", .width = 540, .height = 960});
//   if (r) engine.SetRenderer(std::move(r));
//
// By default it draws in software straight into the window's own picture, which stays between frames:
// like the offscreen backend it redraws only what changed, and it hands the display only the changed
// rectangles, so a still screen costs next to nothing (drawnLastFrame() tells the frame loop it may
// sleep). Pictures are rasterised at the size they are shown at (at most the canvas size). Without a
// window picture (or with `software` off) it falls back to the accelerated renderer, redrawing whole
// frames presented with vsync.
//
// The caller pumps the SDL events (the window resizes itself; the canvas follows) and calls Repaint when
// the window was uncovered (SDL_WINDOWEVENT_EXPOSED).
#include <memory>
#include <string>

#include "engine/render/sdl_renderer.hpp"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Idiom Ladder";
  int width = 540, height = 960;  // the window's size in window coordinates
  // Where the window opens on the desktop; unset for centred.
  static constexpr int kCentred = -1000000;
  int x = kCentred, y = kCentred;
  Vec2 canvas = SdlRenderer::kDefaultCanvas;
  bool software = true;  // the damage-tracked software path (see above)
  bool vsync = true;     // the accelerated path only
  bool resizable = true;
  bool fullscreen = false;  // desktop-sized, borderless
  bool hidden = false;      // tests
};

class WindowRenderer : public SdlRenderer {
 public:
  // Null (and an error log naming the reason) when there is no display or no renderer.
  static std::unique_ptr<WindowRenderer> Create(const WindowOptions& options = {});
  ~WindowRenderer() override;

  void RenderFrame(const std::vector<Node*>& roots) override;
  float outputScale() const override;

  SDL_Window* window() const { return window_; }
  // Drawing only what changed, in software.
  bool incremental() const { return incremental_; }
  // The last frame changed the picture (always true on the accelerated path).
  bool drawnLastFrame() const { return drawn_; }
  // The display lost the window's picture: the next frame hands all of it over again.
  void Repaint() { repaint_ = true; }
  // Output pixels of the window's picture.
  int outputWidth() const;
  int outputHeight() const;

 protected:
  void Present() override;

 private:
  explicit WindowRenderer(Vec2 canvas) : SdlRenderer(canvas) {}
  SDL_Window* window_ = nullptr;
  bool ownsVideo_ = false;
  bool incremental_ = false;
  bool drawn_ = true;
  bool repaint_ = true;
  int lastW_ = 0, lastH_ = 0;
};

}  // namespace engine
