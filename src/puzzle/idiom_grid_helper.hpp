#pragma once
// Board coordinates: x and y run from -4 to 4, x to the right, y upwards. Cell index = 9 (x + 4) + (y + 4),
// so 0 is the bottom-left cell and 80 the top-right one.
#include "engine/core/math.hpp"

class Grid;

class IdiomGridHelper {
 public:
  // ColumnCount / 2 + (ColumnCount + 1) (x + ColumnCount / 2) + y.
  static int GetGridIndex(int ColumnCount, int x, int y);
  // The cell's home position in the board's local units: pitch = tile size + 4, shifted 18 down.
  static engine::Vec3 ConvertTileToPos(const Grid& cell, int x, int y);
};
