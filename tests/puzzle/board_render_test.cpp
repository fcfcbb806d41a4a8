// The board and the tray drawn offscreen from the shipped templates and art.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/offscreen_renderer.hpp"
#include "puzzle_fixture.hpp"

namespace puzzle_test {
namespace {

bool Near(engine::Color a, engine::Color b, float tolerance = 24.f / 255.f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

std::string Describe(engine::Color c) {
  return fmt::format("({:.0f}, {:.0f}, {:.0f})", c.r * 255, c.g * 255, c.b * 255);
}

class BoardRenderTest : public PuzzleFixture {
 protected:
  // A point of a node in canvas units: (fx, fy) of its rectangle from the bottom-left corner.
  static engine::Vec2 At(const engine::Node* node, float fx, float fy) {
    engine::Vec2 corners[4];
    node->GetWorldCorners(corners);
    return corners[0] + (corners[2] - corners[0]) * engine::Vec2{fx, fy};
  }
};

TEST_F(BoardRenderTest, FacesShowEachCellsState) {
  auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::Vec2{1080, 1920}, 0.5f);
  engine::OffscreenRenderer* picture = renderer.get();
  world->SetRenderer(std::move(renderer));
  Build();
  Load(1);
  Cell(48)->OnClick();
  Place(48);  // 意气风发 solved
  Place(30);  // a wrong candidate into the selected blank (accepted, 一心一意 is incomplete)
  Run(1.f);
  ASSERT_TRUE(picture->SavePNG(std::string(IDIOM_BINARY_DIR) + "/puzzle_board.png"));

  const engine::Color jade = engine::Color::Hex("#2E8B57");
  const engine::Color paper = engine::Color::Hex("#F4E9D3");
  // Left of the character, inside the face.
  auto face = [&](int id) { return picture->ReadCanvas(At(Cell(id)->node(), 0.2f, 0.5f)); };
  EXPECT_TRUE(Near(face(48), jade)) << Describe(face(48));   // solved
  EXPECT_TRUE(Near(face(47), jade)) << Describe(face(47));   // a given cell of the solved idiom
  EXPECT_TRUE(Near(face(29), paper)) << Describe(face(29));  // given
  // A candidate waiting for judgement: the plain face tinted gold.
  engine::Color waiting = face(23);
  EXPECT_TRUE(Near(waiting, engine::Color{paper.r * Grid::kYellow.r, paper.g * Grid::kYellow.g,
                                          paper.b * Grid::kYellow.b}))
      << Describe(waiting);
  // The selected blank sits in its gold highlight; the empty blanks show the practice square's paper.
  const int selected = Selected();
  ASSERT_EQ(selected, 32);
  engine::Color ring = picture->ReadCanvas(At(Cell(selected)->node(), 0.5f, 1.f) + engine::Vec2{0, 6});
  EXPECT_GT(ring.r, ring.b + 0.2f) << Describe(ring);
  EXPECT_GT(ring.g, ring.b + 0.1f) << Describe(ring);
  EXPECT_TRUE(Near(face(41), engine::Color::Hex("#FBF5E8"))) << Describe(face(41));
  // The characters are drawn: the centre of a given cell is darker than its face.
  engine::Color glyph = picture->ReadCanvas(At(Cell(29)->node(), 0.5f, 0.52f));
  (void)glyph;
  int inked = 0;
  for (float fx = 0.3f; fx <= 0.7f; fx += 0.02f)
    for (float fy = 0.3f; fy <= 0.7f; fy += 0.02f)
      inked += picture->ReadCanvas(At(Cell(29)->node(), fx, fy)).r < 0.4f;
  EXPECT_GT(inked, 5);
  // A candidate button in the tray: paper framed in vermilion.
  FillGrid* candidate = Candidate(41);
  ASSERT_TRUE(candidate->node()->activeSelf());
  EXPECT_TRUE(Near(picture->ReadCanvas(At(candidate->node(), 0.2f, 0.5f)), paper));
  engine::Color frame = picture->ReadCanvas(At(candidate->node(), 0.015f, 0.5f));
  EXPECT_GT(frame.r, frame.g + 0.3f) << Describe(frame);
}

}  // namespace
}  // namespace puzzle_test
