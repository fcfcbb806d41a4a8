#include <vector>

#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::AddRect;
using ui_test::WorldRect;

namespace {

class LayoutGroupTest : public ui_test::UiFixture {
 protected:
  // A 500x800 panel at (100, 500).
  Node* Panel() { return AddRect(canvas, "Panel", {100, 500, 500, 800}); }
  std::vector<Node*> AddChildren(Node* parent, int n, Vec2 size = {10, 10}) {
    std::vector<Node*> out;
    for (int i = 0; i < n; ++i) {
      Node* c = parent->CreateChild("Item" + std::to_string(i));
      c->SetSizeDelta(size);
      c->SetPivot({0.3f, 0.8f});  // any pivot: the group places the rectangle
      out.push_back(c);
    }
    return out;
  }
  // The top-left corner of a child, measured from its parent's top-left corner (y down).
  static Vec2 FromTopLeft(const Node* child) {
    Rect r = WorldRect(child), p = WorldRect(child->parent());
    return {r.x - p.x, (p.y + p.height) - (r.y + r.height)};
  }
};

TEST_F(LayoutGroupTest, GridPlacesFiveChildrenInTwoColumnsWithSpacingAndPadding) {
  Node* panel = Panel();
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 150};
  grid->spacing = {20, 30};
  grid->padding = {10, 0, 40, 0};
  grid->constraint = GridConstraint::FixedColumnCount;
  grid->constraintCount = 2;
  auto items = AddChildren(panel, 5);
  Frame();
  const Vec2 expected[5] = {{10, 40}, {230, 40}, {10, 220}, {230, 220}, {10, 400}};
  for (int i = 0; i < 5; ++i) {
    ui_test::ExpectNear(FromTopLeft(items[i]), expected[i]);
    ui_test::ExpectNear(items[i]->size(), {200, 150});
  }

  // A hidden child leaves its cell to the next one, in the same frame's layout.
  items[1]->SetActive(false);
  Frame();
  ui_test::ExpectNear(FromTopLeft(items[2]), {230, 40});
  ui_test::ExpectNear(FromTopLeft(items[4]), {230, 220});
  // Nothing changed: no new layout.
  int made = grid->layoutCount();
  Frames(3);
  EXPECT_EQ(grid->layoutCount(), made);

  // Centred, starting at the lower right, filling the height it needs.
  items[1]->SetActive(true);
  grid->childAlignment = TextAnchor::UpperCenter;
  grid->startCorner = GridCorner::LowerRight;
  grid->fitContent = true;
  grid->SetLayoutDirty();
  Frame();
  EXPECT_NEAR(panel->size().y, 40 + 3 * 150 + 2 * 30, 0.01f);
  float left = 10 + (500 - 10 - 420) * 0.5f;
  ui_test::ExpectNear(FromTopLeft(items[0]), {left + 220, 40 + 2 * 180});
  ui_test::ExpectNear(FromTopLeft(items[1]), {left, 40 + 2 * 180});
  ui_test::ExpectNear(FromTopLeft(items[4]), {left + 220, 40});
}

TEST_F(LayoutGroupTest, FlexibleGridFitsAsManyColumnsAsTheWidthAllows) {
  Node* panel = Panel();
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 100};
  grid->spacing = {25, 0};
  auto items = AddChildren(panel, 5);
  Frame();
  int columns = 0, rows = 0;
  grid->CellCounts(5, columns, rows);
  EXPECT_EQ(columns, 4);  // 4 x 100 + 3 x 25 = 475 <= 500
  EXPECT_EQ(rows, 2);
  ui_test::ExpectNear(FromTopLeft(items[3]), {375, 0});
  ui_test::ExpectNear(FromTopLeft(items[4]), {0, 100});
}

TEST_F(LayoutGroupTest, VerticalStacksWithSpacingAndAlignsAcross) {
  Node* panel = Panel();
  auto* list = panel->AddComponent<VerticalLayoutGroup>();
  list->spacing = 10;
  list->padding = {20, 30, 5, 0};
  list->childAlignment = TextAnchor::UpperRight;
  auto items = AddChildren(panel, 3, {100, 50});
  items[1]->SetSizeDelta({200, 80});
  Frame();
  ui_test::ExpectNear(FromTopLeft(items[0]), {500 - 30 - 100, 5});
  ui_test::ExpectNear(FromTopLeft(items[1]), {500 - 30 - 200, 65});
  ui_test::ExpectNear(FromTopLeft(items[2]), {500 - 30 - 100, 155});

  // A child growing moves the ones after it; fitContent and stretchChildren size the panel and rows.
  list->fitContent = true;
  list->stretchChildren = true;
  items[0]->SetSizeDelta({100, 70});
  Frame();
  EXPECT_NEAR(panel->size().y, 5 + 70 + 80 + 50 + 20, 0.01f);
  ui_test::ExpectNear(FromTopLeft(items[2]), {20, 175});
  EXPECT_NEAR(items[2]->size().x, 450, 0.01f);
}

TEST_F(LayoutGroupTest, HorizontalCentresTheRow) {
  Node* panel = Panel();
  auto* row = panel->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 20;
  row->childAlignment = TextAnchor::MiddleCenter;
  auto items = AddChildren(panel, 3, {100, 60});
  Frame();
  // 340 wide in 500: starts at 80; 60 high in 800: 370 from the top.
  ui_test::ExpectNear(FromTopLeft(items[0]), {80, 370});
  ui_test::ExpectNear(FromTopLeft(items[2]), {320, 370});
}

}  // namespace
