#include "engine/ui/slider.hpp"

#include <vector>

#include "ui_fixture.hpp"

using namespace engine;
using ui_test::AddImage;
using ui_test::AddRect;
using ui_test::AddStretched;

namespace {

// A horizontal slider whose track runs from x=140 to x=940 at y=1000 (the usual three-part layout:
// "Fill Area/Fill" and "Handle Slide Area/Handle").
class SliderTest : public ui_test::UiFixture {
 protected:
  SliderTest() {
    Node* n = AddRect(canvas, "Volume", {140, 980, 800, 40});
    AddImage(n, Color::Hex("#2B1B17"));
    AddImage(AddStretched(AddStretched(n, "Fill Area"), "Fill"), Color::Hex("#2E8B57"));
    Node* handle = AddStretched(AddStretched(n, "Handle Slide Area"), "Handle");
    handle->SetSizeDelta({40, 20});
    AddImage(handle, Color::Hex("#F2C14E"));
    slider = n->AddComponent<Slider>();
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    Frame();
  }
  float X(float t) const { return 140 + 800 * t; }
  Slider* slider;
  std::vector<float> heard;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndClampAtTheEnds) {
  slider->SetMinValue(0);
  slider->SetMaxValue(200);
  heard.clear();
  // A press beside the handle jumps there.
  Post(PointerEventType::Down, {X(0.25f), 1000});
  Frame();
  EXPECT_NEAR(slider->value(), 50, 0.01f);
  // Dragging carries it along, and past the end it stays at the end.
  Post(PointerEventType::Move, {X(0.6f), 1000});
  Frame();
  EXPECT_NEAR(slider->value(), 120, 0.01f);
  Post(PointerEventType::Move, {X(1.3f), 1200});
  Frame();
  EXPECT_EQ(slider->value(), 200);
  Release({X(1.3f), 1200});
  Post(PointerEventType::Down, {X(0.5f), 1000});
  Frame();
  Post(PointerEventType::Move, {X(-0.5f), 1000});
  Frame();
  Release({X(-0.5f), 1000});
  EXPECT_EQ(slider->value(), 0);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 50);
  EXPECT_EQ(heard.back(), 0);

  // The fill covers the part up to the value and the handle sits at it.
  slider->SetValue(150);
  Node* fill = slider->node()->Find("Fill Area/Fill");
  Node* handle = slider->node()->Find("Handle Slide Area/Handle");
  ui_test::ExpectNear(fill->anchorMax(), {0.75f, 1});
  EXPECT_NEAR(ui_test::WorldRect(fill).width, 600, 0.01f);
  EXPECT_NEAR(ui_test::WorldRect(handle).center().x, X(0.75f), 0.01f);
  // Values set from code are clamped as well.
  slider->SetValue(-20);
  EXPECT_EQ(slider->value(), 0);
  slider->SetValue(1e9f);
  EXPECT_EQ(slider->value(), 200);
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItUnderTheFinger) {
  slider->SetValue(0.5f);
  heard.clear();
  // Pressed 10 units right of the handle's centre: no jump.
  Post(PointerEventType::Down, {X(0.5f) + 10, 1000});
  Frame();
  EXPECT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(heard.empty());
  Post(PointerEventType::Move, {X(0.5f) + 10 + 80, 1000});
  Frame();
  EXPECT_NEAR(slider->value(), 0.6f, 1e-4f);
  Release({X(0.6f), 1000});
}

TEST_F(SliderTest, WholeNumbersRoundAndAProgressBarIgnoresThePointer) {
  slider->SetMaxValue(4);
  slider->SetWholeNumbers(true);
  struct Case {
    float t;
    float value;
  } cases[] = {{0.1f, 0}, {0.15f, 1}, {0.49f, 2}, {0.63f, 3}, {0.9f, 4}};
  for (const Case& c : cases) {
    Post(PointerEventType::Down, {X(c.t), 1000});
    Frame();
    Release({X(c.t), 1000});
    EXPECT_EQ(slider->value(), c.value) << "at " << c.t;
  }
  slider->SetValue(2.6f);
  EXPECT_EQ(slider->value(), 3);

  slider->SetInteractable(false);
  Post(PointerEventType::Down, {X(0.1f), 1000});
  Frame();
  Release({X(0.1f), 1000});
  EXPECT_EQ(slider->value(), 3);
  slider->SetValueWithoutNotify(1);
  EXPECT_EQ(heard.back(), 3);  // not told
  ui_test::ExpectNear(slider->node()->Find("Fill Area/Fill")->anchorMax(), {0.25f, 1});
}

TEST_F(SliderTest, VerticalAndReversedDirections) {
  Node* n = AddRect(canvas, "Bar", {100, 200, 40, 400});
  AddImage(n);  // the track takes the press
  AddImage(AddStretched(AddStretched(n, "Fill Area"), "Fill"));
  auto* bar = n->AddComponent<Slider>();
  bar->SetDirection(SliderDirection::TopToBottom);
  Frame();
  Post(PointerEventType::Down, {120, 500});  // 300 up from the bottom: a quarter from the top
  Frame();
  Release({120, 500});
  EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
  Node* fill = n->Find("Fill Area/Fill");
  ui_test::ExpectNear(fill->anchorMin(), {0, 0.75f});
  ui_test::ExpectNear(fill->anchorMax(), {1, 1});
}

}  // namespace
