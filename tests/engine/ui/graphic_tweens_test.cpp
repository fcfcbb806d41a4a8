/*
 * Runs fades, a fill and a colour change on images and a canvas group in fixed 0.1 s frames,
 * checking values midway and at the end, then that a tween ends when its target is destroyed.
 */
#include "engine/ui/graphic_tweens.hpp"

#include "engine/render/canvas_group.hpp"
#include "engine/render/image.hpp"
#include "engine/tween/basic_tween_handle.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class GraphicTweensTest : public ui_test::UiFixture {};

TEST_F(GraphicTweensTest, FadeColourAndFillReachTheirEndsOverTheDuration) {
  Node* n = canvas->CreateChild("Seal");
  auto* image = n->AddComponent<Image>();
  image->SetColor(Color::Hex("#B22222"));
  auto* group = n->AddComponent<CanvasGroup>();
  Node* timer = canvas->CreateChild("Timer");
  auto* fill = timer->AddComponent<Image>();
  fill->SetType(ImageType::Filled);

  DOFade(image, 0.f, 1.f).SetEase(Ease::Linear);
  DOFade(group, 0.5f, 1.f).SetEase(Ease::Linear);
  DOFillAmount(fill, 0.f, 2.f).SetEase(Ease::Linear);
  // Half a second in, the two 1 s fades are halfway, the group at 0.75 between 1 and 0.5; the 2 s
  // fill has lost a quarter.
  Frames(5, 0.1f);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-3f);
  EXPECT_NEAR(image->color().r, Color::Hex("#B22222").r, 1e-4f);  // only the alpha moves
  EXPECT_NEAR(group->alpha(), 0.75f, 1e-3f);
  EXPECT_NEAR(fill->fillAmount(), 0.75f, 1e-3f);
  // This makes 2 s in all, enough for the longest tween; the ends must be hit exactly.
  Frames(15, 0.1f);
  EXPECT_EQ(image->color().a, 0);
  EXPECT_EQ(group->alpha(), 0.5f);
  EXPECT_EQ(fill->fillAmount(), 0);

  const Color jade = Color::Hex("#2E8B57");
  TweenHandle h = DOColor(image, jade, 0.5f);
  Frames(6, 0.1f);
  EXPECT_EQ(image->color(), jade);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(GraphicTweensTest, ATweenOfADestroyedGraphicStopsWithoutTouchingIt) {
  Node* n = canvas->CreateChild("Toast");
  auto* image = n->AddComponent<Image>();
  TweenHandle h = DOFade(image, 0.f, 1.f);
  Frames(2, 0.1f);
  n->Destroy();
  Frames(3, 0.1f);  // under ASan a step on the freed image would be caught here
  EXPECT_FALSE(h.IsActive());
  // The cast picks the Graphic overload for a null target, which yields a handle that tests false.
  EXPECT_FALSE(DOFade(static_cast<Graphic*>(nullptr), 0.f, 1.f));
}

}  // namespace
