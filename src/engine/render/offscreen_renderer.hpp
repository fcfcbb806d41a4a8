#pragma once
// The headless backend: SDL's software renderer drawing into a surface, no display needed. The surface
// is the canvas size times `scale` (0.5 gives a 540x960 picture of the 1080x1920 canvas). Its picture stays
// between frames, so it can redraw only what changed (SetDamageTracking); its pictures are rasterised at
// the scale they are shown at.
//
//   engine::OffscreenRenderer r;              // 1080x1920
//   r.RenderFrame(engine.roots());            // or engine.SetRenderer(...) and Step
//   r.SavePNG("shot.png");
#include <filesystem>
#include <memory>

#include "engine/render/sdl_renderer.hpp"

struct SDL_Surface;

namespace engine {

class OffscreenRenderer : public SdlRenderer {
 public:
  explicit OffscreenRenderer(Vec2 canvas = kDefaultCanvas, float scale = 1.f);
  ~OffscreenRenderer() override;

  int width() const;
  int height() const;
  float outputScale() const override;
  // Writes the last frame; false (and an error log) on failure.
  bool SavePNG(const std::filesystem::path& file) const;
  // A pixel of the picture, x to the right and y downwards from the top-left corner (as in the PNG).
  Color ReadPixel(int x, int y) const;
  // The pixel under a canvas point (canvas units, y up).
  Color ReadCanvas(Vec2 canvasPoint) const;
  SDL_Surface* surface() const { return surface_; }

 protected:
  void Present() override;

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
