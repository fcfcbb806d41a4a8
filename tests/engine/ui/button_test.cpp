#include "engine/ui/button.hpp"

#include "engine/render/canvas_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::AddImage;
using ui_test::AddRect;

namespace {

class ButtonTest : public ui_test::UiFixture {
 protected:
  ButtonTest() {
    node = AddRect(canvas, "Start", {340, 800, 400, 140});
    image = AddImage(node, Color::Hex("#B22222"));
    button = node->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
    Frame();
  }
  Node* node;
  Image* image;
  Button* button;
  int clicks = 0;
};

TEST_F(ButtonTest, ATapFiresEachListenerOnceAndRemovedOnesNot) {
  int other = 0;
  int id = button->onClick.AddListener([&] { ++other; });
  ASSERT_TRUE(world.Tap("Start"));
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other, 1);

  EXPECT_TRUE(button->onClick.RemoveListener(id));
  EXPECT_FALSE(button->onClick.RemoveListener(id));
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(other, 1);

  // A listener that removes every listener while being called: the rest of this round is skipped.
  button->onClick.AddListener([&] { button->onClick.RemoveAllListeners(); });
  button->onClick.AddListener([&] { ++other; });
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(other, 1);
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonTest, NonInteractableButtonsIgnoreTapsButStillHideWhatIsUnder) {
  // A button behind this one, and a handler on the parent: neither may see the ignored tap.
  Node* behind = AddRect(canvas, "Behind", {340, 800, 400, 140});
  behind->SetAsFirstSibling();
  AddImage(behind);
  int behindClicks = 0;
  behind->AddComponent<Button>()->onClick.AddListener([&] { ++behindClicks; });
  Frame();

  button->SetInteractable(false);
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(behindClicks, 0);

  // A canvas group above can switch it off too.
  button->SetInteractable(true);
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 0);
  group->SetInteractable(true);
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AFullScreenOverlayTakesTheTap) {
  Node* overlay = AddRect(canvas, "Overlay", {0, 0, 1080, 1920});
  AddImage(overlay, Color(0, 0, 0, 0.5f));
  Frame();
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 0);

  // An overlay that lets hits through does not.
  overlay->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  world.Tap("Start");
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingOffTheButtonIsNoClick) {
  Post(PointerEventType::Down, {540, 870});
  Frame();
  EXPECT_TRUE(button->isPressed());
  Post(PointerEventType::Move, {540, 1200});
  Frame();
  Release({540, 1200});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonTest, ColourTintFollowsPressAndDisabledAndKeepsColoursSetByOthers) {
  const Color red = Color::Hex("#B22222");
  button->fadeDuration = 0;
  button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->disabledColor = {1, 1, 1, 0.5f};
  Post(PointerEventType::Down, {540, 870});
  Frame();
  EXPECT_EQ(button->currentState(), SelectionState::Pressed);
  ui_test::ExpectNear(image->color(), {red.r * 0.5f, red.g * 0.5f, red.b * 0.5f, 1});
  Release({540, 870});
  ui_test::ExpectNear(image->color(), red);
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  Frame();
  ui_test::ExpectNear(image->color(), {red.r, red.g, red.b, 0.5f});
  button->SetInteractable(true);
  Frame();
  ui_test::ExpectNear(image->color(), red);

  // Someone recolours the button (the gold "claimed" look): the tint now works over gold.
  const Color gold = Color::Hex("#F2C14E");
  image->SetColor(gold);
  Post(PointerEventType::Down, {540, 870});
  Frame();
  ui_test::ExpectNear(image->color(), {gold.r * 0.5f, gold.g * 0.5f, gold.b * 0.5f, 1});
  Release({540, 870});
  ui_test::ExpectNear(image->color(), gold);

  // With a fade the change takes fadeDuration of real time, even in a paused game.
  button->fadeDuration = 0.1f;
  world.timeScale = 0;
  Post(PointerEventType::Down, {540, 870});
  Frame(0.05f);
  EXPECT_GT(image->color().r, gold.r * 0.5f + 0.05f);
  Frames(3, 0.05f);
  ui_test::ExpectNear(image->color(), {gold.r * 0.5f, gold.g * 0.5f, gold.b * 0.5f, 1});
}

TEST_F(ButtonTest, ScaleTransitionShrinksWhilePressedAndComesBack) {
  button->SetTransition(SelectionTransition::Scale);
  node->SetLocalScale({2, 2, 1});
  Post(PointerEventType::Down, {540, 870});
  Frames(10);
  EXPECT_NEAR(node->localScale().x, 1.9f, 1e-4f);
  EXPECT_NEAR(node->localScale().y, 1.9f, 1e-4f);
  EXPECT_EQ(image->color(), Color::Hex("#B22222"));  // no tint with this transition
  Release({540, 870});
  Frames(10);
  EXPECT_NEAR(node->localScale().x, 2.f, 1e-4f);
  EXPECT_EQ(clicks, 1);

  // Hidden while pressed (a window closing under the finger): it comes back at its own scale.
  Post(PointerEventType::Down, {540, 870});
  Frames(2);
  EXPECT_LT(node->localScale().x, 2.f);
  node->SetActive(false);
  EXPECT_EQ(node->localScale().x, 2.f);
  node->SetActive(true);
  Release({540, 870});
  Frames(10);
  EXPECT_EQ(node->localScale().x, 2.f);
}

}  // namespace
