/*
 * Builds small node trees and checks sibling order, lookup, activity, rectangle layout and
 * copying. Only the reparenting test uses an engine: elsewhere a Node on the stack is the root
 * that owns its children, and layout is read back right after the setters. Computed positions are
 * compared through ExpectNear, since rotation and scaling leave rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {
constexpr float kEps = 1e-3f;

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
}
}  // namespace

TEST(SceneGraph, SiblingOrderAndMoveToLast) {
  Node root("root");
  Node* a = root.CreateChild("a");
  Node* b = root.CreateChild("b");
  Node* c = root.CreateChild("c");
  EXPECT_EQ(a->GetSiblingIndex(), 0);
  // From a b c this gives b c a; moving c to 0 gives c b a, and the clamped 99 gives b a c.
  a->SetAsLastSibling();
  EXPECT_EQ(root.child(0), b);
  EXPECT_EQ(root.child(2), a);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root.child(0), c);
  EXPECT_EQ(root.child(1), b);
  c->SetSiblingIndex(99);  // clamps to the end
  EXPECT_EQ(root.child(2), c);
}

TEST(SceneGraph, FindByPathAndDeep) {
  Node root("root");
  Node* board = root.CreateChild("Board");
  Node* cell = board->CreateChild("Grid_3");
  cell->CreateChild("Text");
  // Paths start below the root, whose own name is not part of them; Path() returns the same form.
  EXPECT_EQ(root.Find("Board/Grid_3"), cell);
  EXPECT_EQ(root.Find("Board/Missing"), nullptr);
  EXPECT_EQ(root.FindDeep("Text"), cell->child(0));
  EXPECT_EQ(cell->child(0)->Path(), "Board/Grid_3/Text");
  cell->SetActive(false);
  EXPECT_EQ(root.Find("Board/Grid_3"), cell);  // inactive nodes are found too
}

TEST(SceneGraph, ActiveInHierarchyFollowsParents) {
  Node root("root");
  Node* a = root.CreateChild("a");
  Node* b = a->CreateChild("b");
  a->SetActive(false);
  // The child's own flag is untouched; activeInHierarchy combines it with those of its ancestors.
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());
}

TEST(SceneGraph, ReparentingRefusesCycles) {
  Engine engine;
  Node* a = engine.sceneRoot()->CreateChild("a");
  Node* b = a->CreateChild("b");
  // b is below a, so the call is ignored and both links stay as they were.
  a->SetParent(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), engine.sceneRoot());
}

TEST(RectTransform, AnchorsPivotAndPositions) {
  Node root("canvas");
  root.SetSizeDelta({1080, 1920});
  // A pivot of (0, 0) puts the origin at the canvas's bottom left, so world positions below read
  // as canvas coordinates.
  root.SetPivot({0, 0});
  Node* panel = root.CreateChild("panel");
  // Bottom-centre anchor, pivot at the panel's bottom: pivot sits 100 above the canvas bottom centre.
  panel->SetAnchors({0.5f, 0}, {0.5f, 0});
  panel->SetPivot({0.5f, 0});
  panel->SetSizeDelta({400, 200});
  panel->SetAnchoredPosition({0, 100});
  ExpectNear(panel->localPosition().xy(), {540, 100});
  ExpectNear(panel->worldPosition().xy(), {540, 100});
  Vec2 corners[4];
  panel->GetWorldCorners(corners);
  // The pivot is at the middle of the bottom edge: x runs from 540 - 200 to 540 + 200, y from 100
  // to 100 + 200.
  ExpectNear(corners[0], {340, 100});
  ExpectNear(corners[2], {740, 300});

  // Stretched anchors: the size follows the parent minus the insets.
  Node* bar = root.CreateChild("bar");
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({-40, 120});
  // The width is 1080 - 40 = 1040; the vertical anchors coincide, so the height is the 120 itself.
  ExpectNear(bar->size(), {1040, 120});
  ExpectNear(bar->worldPosition().xy(), {540, 1920});

  // Setting the local position moves the anchored position accordingly.
  panel->SetLocalPosition({600, 50, 0});
  // The anchor is at (540, 0), so 600 - 540 = 60 and 50 - 0 = 50.
  ExpectNear(panel->anchoredPosition(), {60, 50});
}

TEST(RectTransform, RotationScaleAndWorldPosition) {
  Node root("root");
  root.SetSizeDelta({100, 100});
  Node* arm = root.CreateChild("arm");
  arm->SetLocalEulerAngles({0, 0, 90});
  arm->SetLocalScale({2, 2, 1});
  Node* tip = arm->CreateChild("tip");
  tip->SetAnchoredPosition({10, 0});
  // 10 along x, scaled by 2, turned by 90 degrees: 20 up.
  ExpectNear(tip->worldPosition().xy(), {0, 20});
  tip->SetWorldPosition({0, 40, 0});
  // The inverse of the step above: (0, 40) turned back is (40, 0), and divided by the scale of 2
  // it is (20, 0).
  ExpectNear(tip->anchoredPosition(), {20, 0});
  EXPECT_TRUE(tip->ContainsWorldPoint({0, 40}));
}

namespace {
struct Counter : ComponentT<Counter> {
  int value = 0;
  std::string label;
  static constexpr auto Properties() {
    return std::tuple{engine::Property("value", &Counter::value), engine::Property("label", &Counter::label)};
  }
};
}  // namespace

TEST(SceneGraph, InstantiateCopiesSubtreeAndComponents) {
  Node root("cell");
  root.SetSizeDelta({96, 96});
  root.SetAnchoredPosition({5, 6});
  auto* counter = root.AddComponent<Counter>();
  counter->value = 7;
  counter->label = "成语";
  Node* text = root.CreateChild("Text");
  text->SetActive(false);
  text->AddComponent<Counter>()->value = 3;

  auto copy = root.Instantiate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "cell");
  EXPECT_EQ(copy->sizeDelta(), (Vec2{96, 96}));
  EXPECT_EQ(copy->anchoredPosition(), (Vec2{5, 6}));
  auto* c2 = copy->GetComponent<Counter>();
  ASSERT_NE(c2, nullptr);
  EXPECT_NE(c2, counter);
  EXPECT_EQ(c2->value, 7);
  EXPECT_EQ(c2->label, "成语");
  // The back pointers must name the copy; left at the source node they would dangle once that is
  // gone.
  EXPECT_EQ(c2->node(), copy.get());
  ASSERT_EQ(copy->childCount(), 1u);
  EXPECT_FALSE(copy->child(0)->activeSelf());
  EXPECT_EQ(copy->child(0)->parent(), copy.get());
  EXPECT_EQ(copy->child(0)->GetComponent<Counter>()->value, 3);
  EXPECT_EQ(copy->child(0)->GetComponent<Counter>()->node(), copy->child(0));
}
