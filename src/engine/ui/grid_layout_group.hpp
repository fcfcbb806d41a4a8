#pragma once
// Lays the active children out in a grid of equal cells, filling rows (or columns) from a start corner.
// Every child gets the cell size. The block of cells sits inside the padding by childAlignment.
//
//   grid->cellSize = {200, 200};  grid->spacing = {20, 20};
//   grid->constraint = GridConstraint::FixedColumnCount;  grid->constraintCount = 4;
//
// Template keys: LayoutGroup's ("padding", "childAlignment", "fitContent": the height when filling rows,
// the width when filling columns), and
//   "cellSize":        [w, h] (default [100, 100])
//   "spacing":         [x, y] (default [0, 0])
//   "startCorner":     "UpperLeft" (default) | "UpperRight" | "LowerLeft" | "LowerRight"
//   "startAxis":       "Horizontal" (fill rows first; default) | "Vertical"
//   "constraint":      "Flexible" (as many columns as fit; default) | "FixedColumnCount" | "FixedRowCount"
//   "constraintCount": at least 1 (default 2)
#include "engine/ui/layout_group.hpp"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  static constexpr Named<GridCorner> kCorners[] = {{"UpperLeft", GridCorner::UpperLeft},
                                                   {"UpperRight", GridCorner::UpperRight},
                                                   {"LowerLeft", GridCorner::LowerLeft},
                                                   {"LowerRight", GridCorner::LowerRight}};
  static constexpr Named<GridAxis> kAxes[] = {{"Horizontal", GridAxis::Horizontal},
                                              {"Vertical", GridAxis::Vertical}};
  static constexpr Named<GridConstraint> kConstraints[] = {
      {"Flexible", GridConstraint::Flexible},
      {"FixedColumnCount", GridConstraint::FixedColumnCount},
      {"FixedRowCount", GridConstraint::FixedRowCount}};
  static constexpr auto Properties() {
    return std::tuple_cat(LayoutGroup::Properties(),
                          std::tuple{Property("cellSize", &GridLayoutGroup::cellSize),
                                     Property("spacing", &GridLayoutGroup::spacing),
                                     Property("startCorner", &GridLayoutGroup::startCorner, kCorners),
                                     Property("startAxis", &GridLayoutGroup::startAxis, kAxes),
                                     Property("constraint", &GridLayoutGroup::constraint, kConstraints),
                                     Property("constraintCount", &GridLayoutGroup::constraintCount)});
  }

  // Columns and rows for `count` children at the node's current size.
  void CellCounts(int count, int& columns, int& rows) const;
  Vec2 PreferredSize() const override;

 protected:
  void OnLoaded(const PropertyReader& in) override;
  void Arrange(const std::vector<Node*>& children) override;
  void FitAxes(bool& x, bool& y) const override;
  bool DependsOnChildSizes() const override { return false; }
};

}  // namespace engine
