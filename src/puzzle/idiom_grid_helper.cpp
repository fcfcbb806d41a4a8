#include "puzzle/idiom_grid_helper.hpp"

#include "puzzle/board_geometry.hpp"
#include "puzzle/grid.hpp"

int IdiomGridHelper::GetGridIndex(int ColumnCount, int x, int y) {
  if (ColumnCount == BoardGeometry::kSpan) return BoardGeometry::Index(x, y);
  // A board of another size (none is made today) numbers its cells the same way.
  return ColumnCount / 2 + (ColumnCount + 1) * (x + ColumnCount / 2) + y;
}

engine::Vec3 IdiomGridHelper::ConvertTileToPos(const Grid& cell, int x, int y) {
  return {(cell.TileWidth + 4) * static_cast<float>(x), (cell.TileHeight + 4) * static_cast<float>(y) - 18,
          0};
}
