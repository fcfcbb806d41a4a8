#include "engine/ui/scroll_rect.hpp"

#include <vector>

#include "engine/render/rect_mask_2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scrollbar.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::AddImage;
using ui_test::AddRect;
using ui_test::AddStretched;

namespace {

// A 600x800 vertical list at (240, 500) on the canvas whose content is 2000 high, pinned at the top,
// with a scroll bar along its right side.
class ScrollRectTest : public ui_test::UiFixture {
 protected:
  ScrollRectTest() {
    Node* view = AddRect(canvas, "List", {240, 500, 600, 800});
    Node* viewport = AddStretched(view, "Viewport");
    AddImage(viewport, Color::Hex("#F4E9D3"));
    viewport->AddComponent<RectMask2D>();
    content = viewport->CreateChild("Content");
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 2000});
    Node* row = AddRect(content, "Row0", {0, 0, 600, 200});
    row->SetAnchors({0, 1}, {0, 1});
    row->SetPivot({0, 1});
    row->SetAnchoredPosition({0, 0});
    AddImage(row, Color::Hex("#F2C14E"));
    row->AddComponent<Button>()->onClick.AddListener([this] { ++rowClicks; });

    Node* barNode = AddRect(view, "Scrollbar", {580, 0, 20, 800});
    AddImage(barNode, Color::Hex("#2B1B17"));
    Node* handle = AddStretched(AddStretched(barNode, "Sliding Area"), "Handle");
    AddImage(handle, Color::Hex("#B22222"));
    bar = barNode->AddComponent<Scrollbar>();

    scroll = view->AddComponent<ScrollRect>();
    scroll->SetVerticalScrollbar(bar);
    scroll->onValueChanged.AddListener([this](Vec2 p) { heard.push_back(p); });
    Frame();
  }
  float Y() const { return content->anchoredPosition().y; }

  Node* content;
  ScrollRect* scroll;
  Scrollbar* bar;
  std::vector<Vec2> heard;
  int rowClicks = 0;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithThePointerAndClampedStopsAtTheEnds) {
  scroll->movementType = ScrollMovementType::Clamped;
  scroll->inertia = false;
  Drag({540, 700}, {540, 1000}, 10, false);
  EXPECT_NEAR(Y(), 300, 0.01f);
  EXPECT_TRUE(scroll->isDragging());
  Release({540, 1000});
  Frames(10);
  EXPECT_NEAR(Y(), 300, 0.01f);
  EXPECT_EQ(content->anchoredPosition().x, 0);  // not a horizontal view

  // Far past the bottom end: it stops where the last row shows.
  Drag({540, 600}, {540, 1290}, 5);
  Drag({540, 600}, {540, 1290}, 5);
  EXPECT_NEAR(Y(), 1200, 0.01f);
  Drag({540, 1200}, {540, 500}, 5);
  Drag({540, 1200}, {540, 500}, 5);
  EXPECT_NEAR(Y(), 0, 0.01f);
}

TEST_F(ScrollRectTest, ElasticLetsItPastTheEndWithResistanceAndSpringsBack) {
  scroll->inertia = false;
  scroll->SetVerticalNormalizedPosition(0);  // at the bottom end
  Frame();
  ASSERT_NEAR(Y(), 1200, 0.01f);
  Drag({540, 600}, {540, 1000}, 8, false);
  float stretched = Y() - 1200;
  EXPECT_GT(stretched, 50);
  EXPECT_LT(stretched, 400);  // less than the pointer moved
  Release({540, 1000});
  Frames(60);
  EXPECT_NEAR(Y(), 1200, 0.5f);
  EXPECT_EQ(scroll->velocity(), Vec2{});

  // At the top pulled down: back to 0.
  scroll->SetVerticalNormalizedPosition(1);
  Drag({540, 1200}, {540, 1000}, 4);
  EXPECT_LT(Y(), -10);
  Frames(60);
  EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, TheWheelScrollsBySensitivityPerNotch) {
  scroll->movementType = ScrollMovementType::Clamped;
  scroll->scrollSensitivity = 60;
  Post(PointerEventType::Scroll, {540, 900}, -2);  // two notches towards the player: further down the list
  Frame();
  EXPECT_NEAR(Y(), 120, 0.01f);
  Post(PointerEventType::Scroll, {540, 900}, 5);
  Frame();
  EXPECT_NEAR(Y(), 0, 0.01f);  // clamped at the top
  // Outside the view the wheel does nothing.
  Post(PointerEventType::Scroll, {100, 100}, -2);
  Frame();
  EXPECT_NEAR(Y(), 0, 0.01f);

  // Elastic: past the top it shows the overshoot, then springs back.
  scroll->movementType = ScrollMovementType::Elastic;
  Post(PointerEventType::Scroll, {540, 900}, 1);
  Frame();
  EXPECT_LT(Y(), -1);
  Frames(90);
  EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollRectTest, InertiaGlidesOnAndDecaysToRest) {
  content->SetSizeDelta({0, 20000});
  Frame();
  Drag({540, 600}, {540, 1200}, 6);  // 100 units a frame
  float released = Y();
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 600 && scroll->velocity() != Vec2{}; ++i) {
    Frame();
    steps.push_back(Y() - last);
    last = Y();
  }
  ASSERT_GT(steps.size(), 30u);
  EXPECT_EQ(scroll->velocity(), Vec2{});
  EXPECT_GT(steps.front(), 20);
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f) << "frame " << i;
  EXPECT_GT(Y(), released + 500);
  float rest = Y();
  Frames(30);
  EXPECT_EQ(Y(), rest);

  // A press inside the view catches a glide at once.
  Drag({540, 600}, {540, 1200}, 6);
  Frames(3);
  float caught = Y();
  Post(PointerEventType::Down, {540, 800});
  Frame();
  EXPECT_EQ(scroll->velocity(), Vec2{});
  EXPECT_EQ(Y(), caught);
  Frames(5);
  EXPECT_EQ(Y(), caught);
  Release({540, 800});
}

TEST_F(ScrollRectTest, TheScrollbarFollowsTheContentAndDraggingItScrolls) {
  Node* handle = bar->node()->Find("Sliding Area/Handle");
  EXPECT_NEAR(bar->size(), 800.f / 2000.f, 1e-4f);
  EXPECT_EQ(bar->value(), 1);  // at the top
  EXPECT_NEAR(ui_test::WorldRect(handle).height, 320, 0.01f);
  EXPECT_NEAR(ui_test::WorldRect(handle).max().y, 1300, 0.01f);

  scroll->SetVerticalNormalizedPosition(0.25f);
  Frame();
  EXPECT_NEAR(Y(), 900, 0.01f);
  EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
  ASSERT_FALSE(heard.empty());
  ui_test::ExpectNear(heard.back(), {0, 0.25f}, 1e-4f);

  // Grab the handle by its middle and pull it 120 units up: 120 of the 480 it can travel.
  float middle = ui_test::WorldRect(handle).center().y;
  Drag({830, middle}, {830, middle + 120}, 6);
  EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
  EXPECT_NEAR(Y(), 600, 0.5f);

  // The content growing shortens the handle.
  content->SetSizeDelta({0, 4000});
  Frame();
  EXPECT_NEAR(bar->size(), 0.2f, 1e-4f);
  // A content that fits hides an auto-hiding bar.
  scroll->verticalScrollbarVisibility = ScrollbarVisibility::AutoHide;
  content->SetSizeDelta({0, 500});
  Frame();
  EXPECT_FALSE(bar->node()->activeSelf());
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, ADragThatStartsOnARowButtonScrollsAndDoesNotClick) {
  world.Tap("List/Viewport/Content/Row0");
  Frame();
  EXPECT_EQ(rowClicks, 1);
  scroll->inertia = false;
  Drag({540, 1200}, {540, 1250}, 5);
  EXPECT_EQ(rowClicks, 1);
  EXPECT_NEAR(Y(), 50, 0.01f);
}

}  // namespace
