/*
 * Places children in equal cells. CellCounts picks the columns and rows, Arrange narrows them to
 * the cells in use, aligns that block and turns each child's index into a cell. PreferredSize
 * relies on the same counts, so measuring and placing agree.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/property_reader.hpp"

namespace engine {
namespace {

// Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
  return b <= 0 ? 0 : (a + b - 1) / b;
}

}  // namespace

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
  int fixed = std::max(1, constraintCount);
  Vec2 size = node() ? node()->size() : Vec2{};
  switch (constraint) {
    case GridConstraint::FixedColumnCount:
      columns = fixed;
      rows = std::max(1, CeilDiv(count, columns));
      break;
    case GridConstraint::FixedRowCount:
      rows = fixed;
      columns = std::max(1, CeilDiv(count, rows));
      break;
    default: {
      // As many as fit inside the padding (at least one).
      auto fit = [](float space, float cell, float gap) {
        // n cells take n * cell + (n - 1) * gap, so one gap is added to the space before dividing:
        // 860 with cells of 200 and gaps of 20 gives 880 / 220 = 4. The 0.001 keeps rounding from
        // losing a cell that just fits.
        return cell + gap <= 0
                   ? 1
                   : std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
      };
      if (startAxis == GridAxis::Horizontal) {
        columns = fit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        rows = std::max(1, CeilDiv(count, columns));
      } else {
        rows = fit(size.y - padding.vertical(), cellSize.y, spacing.y);
        columns = std::max(1, CeilDiv(count, rows));
      }
    }
  }
}

Vec2 GridLayoutGroup::PreferredSize() const {
  int count = static_cast<int>(LayoutChildren().size());
  int columns = 1, rows = 1;
  CellCounts(count, columns, rows);
  // CellCounts gives at least 1, so an empty grid is set to 0 here and prefers its padding alone.
  if (count == 0) columns = rows = 0;
  auto extent = [](int n, float cell, float gap) { return n > 0 ? n * cell + (n - 1) * gap : 0.f; };
  return {padding.horizontal() + extent(columns, cellSize.x, spacing.x),
          padding.vertical() + extent(rows, cellSize.y, spacing.y)};
}

// The fitted axis is the one whose count follows from the children. Fitting the other in a
// flexible grid would feed the size back into the count computed from it.
void GridLayoutGroup::FitAxes(bool& x, bool& y) const {
  bool rowsFirst = constraint == GridConstraint::FixedColumnCount ||
                   (constraint == GridConstraint::Flexible && startAxis == GridAxis::Horizontal);
  x = !rowsFirst;
  y = rowsFirst;
}

void GridLayoutGroup::Arrange(const std::vector<Node*>& children) {
  int count = static_cast<int>(children.size());
  if (count == 0) return;
  int columns = 1, rows = 1;
  CellCounts(count, columns, rows);

  // The cells used: a short last row does not count towards the width it needs.
  int perMainAxis, usedColumns, usedRows;
  // Six children with four fixed columns and a vertical axis get 2 rows, filled downwards, so 3
  // columns are used.
  if (startAxis == GridAxis::Horizontal) {
    perMainAxis = columns;
    usedColumns = std::clamp(columns, 1, count);
    usedRows = std::clamp(rows, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = rows;
    usedRows = std::clamp(rows, 1, count);
    usedColumns = std::clamp(columns, 1, CeilDiv(count, perMainAxis));
  }
  Vec2 required{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                usedRows * cellSize.y + (usedRows - 1) * spacing.y};
  Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  // Relies on the enum's order: odd values are right corners, 2 and 3 are lower ones.
  int corner = static_cast<int>(startCorner);
  bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;

  for (int i = 0; i < count; ++i) {
    int x, y;
    if (startAxis == GridAxis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the used cells, so the block itself stays where the alignment put it.
    if (fromRight) x = usedColumns - 1 - x;
    if (fromBottom) y = usedRows - 1 - y;
    SetChild(children[i], {start.x + (cellSize.x + spacing.x) * x, start.y + (cellSize.y + spacing.y) * y},
             cellSize);
  }
}

void GridLayoutGroup::OnLoaded(const PropertyReader& in) {
  if (constraintCount < 1) {
    Log::Errorf("{}: 'constraintCount' should be at least 1, got {}; using 1", in.where(), constraintCount);
    constraintCount = 1;
  }
}

}  // namespace engine
