// The window draws into its own picture and keeps it between frames, like the offscreen canvas: after
// any change the window shows what a full redraw shows, a still frame hands nothing to the display, and
// the pictures are rasterised for the window's size. Runs on SDL's dummy video driver.
#include "engine/render/window_renderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/render/texture_cache.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::AddCentered;
using render_test::AddRect;

namespace {

// Pixels of two 32-bit pictures of one size that differ by more than a rounding step in any channel.
int Differences(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return -1;
  SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
  int n = 0;
  for (int y = 0; y < ca->h; ++y) {
    const auto* ra = reinterpret_cast<const Uint8*>(ca->pixels) + static_cast<size_t>(y) * ca->pitch;
    const auto* rb = reinterpret_cast<const Uint8*>(cb->pixels) + static_cast<size_t>(y) * cb->pitch;
    for (int x = 0; x < ca->w * 4; x += 4)
      for (int c = 0; c < 3; ++c)  // the window's picture has no alpha to compare
        if (std::abs(ra[x + c] - rb[x + c]) > 1) {
          ++n;
          break;
        }
  }
  SDL_FreeSurface(ca);
  SDL_FreeSurface(cb);
  return n;
}

class WindowDrawing : public ::testing::Test {
 protected:
  WindowDrawing() {
    Log::SetConsoleLevel(LogType::Error);
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window whose picture lives in memory
    WindowOptions o;
    o.width = 300;
    o.height = 400;
    o.canvas = {600, 800};
    o.hidden = true;
    auto r = WindowRenderer::Create(o);
    window = r.get();
    if (window) world.SetRenderer(std::move(r));
    auto root = std::make_unique<Node>("Canvas");
    root->SetAnchors({0, 0}, {0, 0});
    root->SetPivot({0, 0});
    root->SetSizeDelta({600, 800});
    canvas = root.get();
    world.SetScene(std::move(root));
  }
  // A frame through the engine, then the same world drawn whole offscreen; the pixels that differ.
  int FrameAndCompare() {
    world.Step(1.f / 60);
    full.RenderFrame(world.roots());
    return Differences(SDL_GetWindowSurface(window->window()), full.surface());
  }

  Engine world;
  WindowRenderer* window = nullptr;
  Node* canvas = nullptr;
  OffscreenRenderer full{{600, 800}, 0.5f};
};

TEST_F(WindowDrawing, ShowsWhatAFullRedrawShowsAndHandsOverOnlyWhatChanged) {
  ASSERT_TRUE(window && window->ok()) << SDL_GetError();
  ASSERT_TRUE(window->incremental()) << "the dummy driver gives the window a picture to draw into";
  EXPECT_EQ(window->outputWidth(), 300);
  EXPECT_FLOAT_EQ(window->outputScale(), 0.5f);
  EXPECT_FLOAT_EQ(window->textures().rasterScale(), 0.5f) << "pictures made at the size they are shown";

  AddRect(canvas, "Back", {0, 0, 600, 800})->AddComponent<Image>()->SetColor(Color::Hex("#F4E9D3"));
  auto* red = AddCentered(canvas, "Red", {150, 200}, {120, 80});
  red->AddComponent<Image>()->SetColor(Color::Hex("#B22222"));
  auto* label = AddCentered(canvas, "Label", {300, 600}, {400, 100});
  auto* text = label->AddComponent<Text>();
  text->SetFont("serif");
  text->SetFontSize(60);
  text->SetText("一心一意");
  text->SetColor(Color::Hex("#2B1B17"));

  EXPECT_EQ(FrameAndCompare(), 0);
  EXPECT_TRUE(window->drawnLastFrame());
  EXPECT_TRUE(window->lastFrameFull()) << "the first frame is drawn whole";

  EXPECT_EQ(FrameAndCompare(), 0);
  EXPECT_FALSE(window->drawnLastFrame()) << "a still frame changes nothing";
  EXPECT_EQ(window->stats().redrawn, 0);

  for (int step = 1; step <= 12; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (step < 8) red->SetAnchoredPosition({150.f + 30.f * step, 200.f + 10.f * step});
    if (step == 5) text->SetText("一帆风顺");
    if (step == 8) red->SetActive(false);
    if (step > 8) text->SetColor(Color::Hex(step % 2 ? "#B22222" : "#2E8B57"));
    ASSERT_EQ(FrameAndCompare(), 0);
    EXPECT_TRUE(window->drawnLastFrame());
    EXPECT_FALSE(window->lastFrameFull());
    EXPECT_LT(window->stats().damaged, 0.5f) << "only around what changed";
  }
}

TEST_F(WindowDrawing, ANewWindowSizeIsDrawnWholeAtItsScale) {
  ASSERT_TRUE(window && window->ok()) << SDL_GetError();
  AddRect(canvas, "Back", {0, 0, 600, 800})->AddComponent<Image>()->SetColor(Color::Hex("#2E8B57"));
  world.Step(1.f / 60);
  world.Step(1.f / 60);
  ASSERT_FALSE(window->drawnLastFrame());
  // Twice as wide as the canvas wants: bars left and right, the canvas at full height.
  SDL_SetWindowSize(window->window(), 1200, 800);
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  world.Step(1.f / 60);
  EXPECT_EQ(window->outputWidth(), 1200);
  EXPECT_TRUE(window->drawnLastFrame());
  EXPECT_TRUE(window->lastFrameFull());
  EXPECT_FLOAT_EQ(window->outputScale(), 1.f);
  EXPECT_FLOAT_EQ(window->textures().rasterScale(), 1.f);
  SDL_Surface* s = SDL_GetWindowSurface(window->window());
  ASSERT_EQ(s->w, 1200);
  auto pixel = [s](int x, int y) {
    Uint32 px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    Uint8 r, g, b;
    SDL_GetRGB(px, s->format, &r, &g, &b);
    return Color{r / 255.f, g / 255.f, b / 255.f, 1};
  };
  EXPECT_COLOR_NEAR(pixel(600, 400), Color::Hex("#2E8B57"));
  EXPECT_COLOR_NEAR(pixel(100, 400), window->letterboxColor());
  // After a frame that changed nothing, an uncovered window still gets its whole picture again.
  world.Step(1.f / 60);
  EXPECT_FALSE(window->drawnLastFrame());
  window->Repaint();
  world.Step(1.f / 60);
  EXPECT_TRUE(window->drawnLastFrame());
}

}  // namespace
