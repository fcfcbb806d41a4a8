#pragma once
// The board's cells in its coordinates (BoardGeometry: x and y from -4 to 4, x to the right, y upwards,
// index 9 (x + 4) + (y + 4)) and their places in the board's local units.
#include "engine/core/math.hpp"

class Grid;

class IdiomGridHelper {
 public:
  // ColumnCount / 2 + (ColumnCount + 1) (x + ColumnCount / 2) + y.
  static int GetGridIndex(int ColumnCount, int x, int y);
  // The cell's home position in the board's local units: pitch = tile size + 4, shifted 18 down.
  static engine::Vec3 ConvertTileToPos(const Grid& cell, int x, int y);
};
