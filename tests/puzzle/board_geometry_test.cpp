// The board's numbering: index <-> position, the edges, and steps by direction.
#include "puzzle/board_geometry.hpp"

#include <gtest/gtest.h>

#include "puzzle/idiom_grid_helper.hpp"

namespace {

using Geometry = BoardGeometry;
using Direction = BoardGeometry::Direction;

TEST(BoardGeometryTest, IndicesAndPositionsRoundTripAndStepsStopAtTheEdges) {
  EXPECT_EQ(Geometry::Index(-4, -4), 0);
  EXPECT_EQ(Geometry::Index(4, 4), 80);
  // x picks the column of nine and y the cell within it: (-1 + 4) * 9 + (1 + 4) = 32.
  EXPECT_EQ(Geometry::Index(-1, 1), 32);
  for (int index = 0; index < Geometry::kCells; ++index) {
    const Geometry::Position p = Geometry::At(index);
    ASSERT_TRUE(Geometry::Inside(p)) << index;
    EXPECT_EQ(Geometry::Index(p), index);
    // The helper is a second way to the same number, so a change to either must keep both in step.
    EXPECT_EQ(IdiomGridHelper::GetGridIndex(8, p.x, p.y), index);
  }
  for (auto [x, y] : {std::pair{-5, 0}, {5, 0}, {0, -5}, {0, 5}}) EXPECT_FALSE(Geometry::Inside(x, y));
  EXPECT_FALSE(Geometry::IsCell(-1));
  EXPECT_FALSE(Geometry::IsCell(81));

  struct Case {
    int from;
    Direction d;
    std::optional<int> to;
  };
  // Right and Left move the index by 9, Up and Down by 1. Cells 8 (-4, 4) and 9 (-3, -4) have
  // consecutive numbers but lie in different columns, so Up from 8 and Down from 9 must give
  // nothing instead of wrapping round.
  for (const Case& c : {Case{32, Direction::Right, 41}, Case{32, Direction::Left, 23},
                        Case{32, Direction::Up, 33}, Case{32, Direction::Down, 31},
                        Case{0, Direction::Left, std::nullopt}, Case{0, Direction::Down, std::nullopt},
                        Case{8, Direction::Up, std::nullopt}, Case{9, Direction::Down, std::nullopt},
                        Case{80, Direction::Right, std::nullopt}, Case{72, Direction::Up, 73}})
    EXPECT_EQ(Geometry::Neighbour(c.from, c.d), c.to) << c.from << " " << static_cast<int>(c.d);
  EXPECT_EQ(Geometry::Step({0, 0}, Direction::Down, 3), (Geometry::Position{0, -3}));
}

}  // namespace
