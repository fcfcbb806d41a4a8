/*
 * Drives a live engine with synthetic pointer events and counts what reaches three small
 * components. The fixture puts the list and its button around (540, 960), so a press there hits
 * the button first, and the list, its parent, can take over as a drag. Pointer events and taps are
 * queued; their effects are checked after the next Step.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {
// A plain clickable rectangle.
struct Clickable : ComponentT<Clickable> {
  int clicks = 0, downs = 0;
  bool IsRaycastTarget() const override { return true; }
  // The mask names the events this component takes. Drag is absent, so a drag begun on it goes to
  // an ancestor that has the flag.
  unsigned PointerHandlers() const override { return kPointerClick | kPointerDown | kPointerUp; }
  void OnPointerDown(PointerEventData&) override { ++downs; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};
struct Draggable : ComponentT<Draggable> {
  int begins = 0, ends = 0;
  Vec2 moved;
  unsigned PointerHandlers() const override { return kPointerDrag | kPointerScroll; }
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData& e) override { moved += e.delta; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};
struct Blocker : ComponentT<Blocker> {
  bool IsRaycastTarget() const override { return true; }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = engine.sceneRoot()->CreateChild("Canvas");
    canvas->SetSizeDelta({1080, 1920});
    canvas->SetPivot({0, 0});
    list = canvas->CreateChild("List");
    list->SetSizeDelta({600, 600});
    list->SetAnchoredPosition({0, 0});  // centred on the canvas: (540, 960)
    drag = list->AddComponent<Draggable>();
    button = list->CreateChild("Button");
    // Covers x 440 to 640 and y 910 to 1010 in canvas coordinates.
    button->SetSizeDelta({200, 100});
    click = button->AddComponent<Clickable>();
  }
  void Pointer(PointerEventType t, Vec2 p) { engine.PostPointer({t, p}); }
  Engine engine;
  Node *canvas, *list, *button;
  Draggable* drag;
  Clickable* click;
};
}  // namespace

TEST_F(InputTest, TapByPathClicksThroughTheHitTest) {
  EXPECT_TRUE(engine.Tap("Canvas/List/Button"));
  engine.Step(0.016f);
  EXPECT_EQ(click->clicks, 1);
  EXPECT_FALSE(engine.Tap("Canvas/List/Nothing"));
  button->SetActive(false);
  EXPECT_FALSE(engine.Tap("Canvas/List/Button"));
}

TEST_F(InputTest, TopMostTargetTakesThePress) {
  Node* overlay = canvas->CreateChild("Overlay");  // later sibling: drawn on top
  overlay->SetSizeDelta({1080, 1920});
  overlay->SetAnchoredPosition({540, 960});
  // Blocker overrides no pointer handler, yet being the hit target is enough to keep the press
  // from the button beneath.
  overlay->AddComponent<Blocker>();
  engine.Tap("Canvas/List/Button");
  engine.Step(0.016f);
  EXPECT_EQ(click->clicks, 0);
  overlay->SetActive(false);
  engine.Tap("Canvas/List/Button");
  engine.Step(0.016f);
  EXPECT_EQ(click->clicks, 1);
}

TEST_F(InputTest, ReleaseOutsideOrDraggingIsNoClick) {
  Pointer(PointerEventType::Down, {540, 960});
  Pointer(PointerEventType::Up, {100, 100});
  engine.Step(0.016f);
  EXPECT_EQ(click->downs, 1);
  EXPECT_EQ(click->clicks, 0);

  // A press on the button that moves beyond the threshold drags the list instead.
  Pointer(PointerEventType::Down, {540, 960});
  Pointer(PointerEventType::Move, {540, 965});
  // (540, 1000) is still on the button, so it is the drag that cancels the click, not the place of
  // the release.
  Pointer(PointerEventType::Move, {540, 1000});
  Pointer(PointerEventType::Up, {540, 1000});
  engine.Step(0.016f);
  EXPECT_EQ(click->clicks, 0);
  EXPECT_EQ(drag->begins, 1);
  EXPECT_EQ(drag->ends, 1);
  // The drag starts at the second move and counts from the last position: 1000 - 965 = 35, not 40
  // from the press.
  EXPECT_NEAR(drag->moved.y, 35, 1e-3);
}

TEST_F(InputTest, DestroyedPressTargetIsForgotten) {
  Pointer(PointerEventType::Down, {540, 960});
  // Handles the press before the destroy, so that the engine has a press target to forget.
  engine.Step(0.016f);
  button->Destroy();
  engine.Step(0.016f);
  Pointer(PointerEventType::Up, {540, 960});
  engine.Step(0.016f);  // no click on a freed node, and no sanitizer report
  EXPECT_EQ(list->childCount(), 0u);
}
