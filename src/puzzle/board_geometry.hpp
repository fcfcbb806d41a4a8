#pragma once
// The level board: 9 x 9 cells with coordinates x and y from -4 to 4, x growing to the right and y
// upwards. A cell's index is 9 (x + 4) + (y + 4): 0 is the bottom-left cell (-4, -4), 80 the top-right
// one (4, 4); one step right adds 9 to the index, one step up adds 1.
//
// An idiom reads along one of two directions: across, left to right (Right), or down, top to bottom
// (Down).
#include <array>
#include <optional>

class BoardGeometry {
 public:
  static constexpr int kSide = 9;
  static constexpr int kCells = kSide * kSide;
  static constexpr int kMin = -(kSide / 2);
  static constexpr int kMax = kSide / 2;
  // The largest distance along x or y between two cells of the board (8).
  static constexpr int kSpan = kMax - kMin;

  struct Position {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Position, Position) = default;
  };

  enum class Direction { Right, Left, Up, Down };
  static constexpr std::array<Direction, 4> kDirections{Direction::Right, Direction::Left, Direction::Up,
                                                        Direction::Down};

  static constexpr bool Inside(int x, int y) { return x >= kMin && x <= kMax && y >= kMin && y <= kMax; }
  static constexpr bool Inside(Position p) { return Inside(p.x, p.y); }
  static constexpr bool IsCell(int index) { return index >= 0 && index < kCells; }

  // The index of a position on the board (Inside(x, y) must hold).
  static constexpr int Index(int x, int y) { return kSide * (x - kMin) + (y - kMin); }
  static constexpr int Index(Position p) { return Index(p.x, p.y); }
  // The position of a cell (IsCell(index) must hold).
  static constexpr int X(int index) { return index / kSide + kMin; }
  static constexpr int Y(int index) { return index % kSide + kMin; }
  static constexpr Position At(int index) { return {X(index), Y(index)}; }

  // One step in a direction.
  static constexpr Position Delta(Direction d) {
    switch (d) {
      case Direction::Right:
        return {1, 0};
      case Direction::Left:
        return {-1, 0};
      case Direction::Up:
        return {0, 1};
      case Direction::Down:
        return {0, -1};
    }
    return {};
  }
  static constexpr Position Step(Position p, Direction d, int steps = 1) {
    const Position delta = Delta(d);
    return {p.x + delta.x * steps, p.y + delta.y * steps};
  }
  // The cell one step from a cell, or nullopt at the edge of the board.
  static constexpr std::optional<int> Neighbour(int index, Direction d) {
    const Position next = Step(At(index), d);
    if (!Inside(next)) return std::nullopt;
    return Index(next);
  }
};
