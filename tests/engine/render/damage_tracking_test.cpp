// Redrawing only what changed gives the same picture as drawing everything, frame after frame, while
// meshes move, fade, appear, vanish, change order and sit under a mask; a still frame draws nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/canvas_group.hpp"
#include "engine/render/image.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/text.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::AddCentered;
using render_test::AddRect;

namespace {

// The first differing pixel of two pictures of the same size, as "x,y"; empty when they are equal.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return "sizes differ";
  SDL_LockSurface(a);
  SDL_LockSurface(b);
  std::string where;
  for (int y = 0; y < a->h && where.empty(); ++y) {
    const auto* ra = static_cast<const Uint32*>(a->pixels) + static_cast<size_t>(y) * a->pitch / 4;
    const auto* rb = static_cast<const Uint32*>(b->pixels) + static_cast<size_t>(y) * b->pitch / 4;
    if (std::memcmp(ra, rb, static_cast<size_t>(a->w) * 4) == 0) continue;
    for (int x = 0; x < a->w; ++x)
      if (ra[x] != rb[x]) {
        where = std::to_string(x) + "," + std::to_string(y);
        break;
      }
  }
  SDL_UnlockSurface(a);
  SDL_UnlockSurface(b);
  return where;
}

class DamageTracking : public render_test::RenderFixture {
 protected:
  DamageTracking() : RenderFixture({600, 800}, 0.5f) { renderer->SetDamageTracking(true); }

  // Draws the world with the tracking renderer (the engine's) and with a fresh full redraw.
  std::string Compare() {
    Frame();
    full.RenderFrame(world.roots());
    return FirstDifference(renderer->surface(), full.surface());
  }
  OffscreenRenderer full{{600, 800}, 0.5f};
};

TEST_F(DamageTracking, MatchesAFullRedrawThroughEveryKindOfChange) {
  AddRect(canvasNode, "Back", {0, 0, 600, 800})->AddComponent<Image>()->SetColor(Color::Hex("#F4E9D3"));
  auto* red = AddCentered(canvasNode, "Red", {150, 200}, {120, 80});
  red->AddComponent<Image>()->SetColor(Color::Hex("#B22222"));
  auto* jade = AddCentered(canvasNode, "Jade", {200, 230}, {120, 120});
  jade->AddComponent<Image>()->SetColor(Color::Hex("#2E8B57C0"));
  auto* label = AddCentered(canvasNode, "Label", {300, 600}, {400, 100});
  auto* text = label->AddComponent<Text>();
  text->SetFont("serif");
  text->SetFontSize(60);
  text->SetText("一心一意");
  text->SetColor(Color::Hex("#2B1B17"));
  auto* window = AddRect(canvasNode, "Window", {350, 100, 200, 200});
  window->AddComponent<RectMask2D>();
  auto* group = window->AddComponent<CanvasGroup>();
  auto* inside = AddCentered(window, "Inside", {100, 100}, {260, 60});
  inside->AddComponent<Image>()->SetColor(Color::Hex("#F2C14E"));

  ASSERT_EQ(Compare(), "");
  EXPECT_FLOAT_EQ(renderer->stats().damaged, 1.f) << "the first frame is drawn whole";

  EXPECT_EQ(Compare(), "");
  EXPECT_EQ(renderer->stats().redrawn, 0) << "nothing changed";
  EXPECT_EQ(renderer->stats().drawCalls, full.stats().drawCalls);

  for (int step = 0; step < 30; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    red->SetAnchoredPosition({150.f + 7.3f * step, 200.f + 3.1f * step});  // moves under the jade square
    inside->SetAnchoredPosition({100.f + 11.f * step - 150.f, 100.f});     // slides across the mask
    group->SetAlpha(1.f - step / 40.f);                                    // fades
    if (step == 10) text->SetText("心想事成");                             // new glyphs
    if (step == 15) jade->SetAsFirstSibling();                             // behind the background
    if (step == 18) jade->SetAsLastSibling();                              // in front of everything
    if (step == 20) red->SetActive(false);                                 // vanishes
    if (step == 25) red->SetActive(true);                                  // comes back
    ASSERT_EQ(Compare(), "");
  }
  EXPECT_LT(renderer->stats().damaged, 0.6f) << "a few moving pieces redraw a part of the picture";
  EXPECT_GT(renderer->stats().redrawn, 0);
}

TEST_F(DamageTracking, AClearColourChangeOrSwitchingItOffRedrawsEverything) {
  AddCentered(canvasNode, "Box", {300, 400}, {100, 100})
      ->AddComponent<Image>()
      ->SetColor(Color::Hex("#2E8B57"));
  ASSERT_EQ(Compare(), "");
  renderer->SetClearColor(Color::Hex("#2B1B17"));
  full.SetClearColor(Color::Hex("#2B1B17"));
  ASSERT_EQ(Compare(), "");
  EXPECT_FLOAT_EQ(renderer->stats().damaged, 1.f);
  renderer->SetDamageTracking(false);
  ASSERT_EQ(Compare(), "");
  EXPECT_EQ(renderer->stats().redrawn, renderer->stats().drawCalls);
}

}  // namespace
