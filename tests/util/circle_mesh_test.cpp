#include "util/circle_mesh.hpp"

#include <gtest/gtest.h>

namespace {

int TriangleCount(const engine::Mesh& m) {
  return static_cast<int>(m.indices.size() / 3);
}

std::vector<int> Triangle(const engine::Mesh& m, int t) {
  return {m.indices[t * 3], m.indices[t * 3 + 1], m.indices[t * 3 + 2]};
}

void ExpectNear(engine::Vec2 a, engine::Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

CircleMeshParams Square(float side) {
  CircleMeshParams p;
  p.width = p.height = side;
  return p;
}

TEST(CircleMesh, FullDiscOfThirtySegmentsClosesTheFan) {
  auto p = Square(200);
  p.color = engine::Color(1, 0, 0, 1);
  engine::Mesh m = BuildCircleMesh(p);
  ASSERT_EQ(m.vertices.size(), 31u);
  ASSERT_EQ(TriangleCount(m), 30);
  EXPECT_EQ(Triangle(m, 0), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(Triangle(m, 28), (std::vector<int>{30, 0, 29}));
  EXPECT_EQ(Triangle(m, 29), (std::vector<int>{1, 0, 30}));  // the closing triangle
  ExpectNear(m.vertices[0].position, {0, 0});
  ExpectNear(m.vertices[1].position, {100, 0});
  // Clockwise: the next point is below the axis, and half a turn (15 segments) on it is opposite.
  ExpectNear(m.vertices[16].position, {-100, 0});
  EXPECT_LT(m.vertices[2].position.y, 0);
  for (auto& v : m.vertices) EXPECT_EQ(v.color, p.color);
}

TEST(CircleMesh, HalfFillDrawsAHalfDiscWithoutTheClosingTriangle) {
  auto p = Square(200);
  p.fillPercent = 0.5f;
  engine::Mesh m = BuildCircleMesh(p);
  ASSERT_EQ(m.vertices.size(), 16u);
  ASSERT_EQ(TriangleCount(m), 14);
  EXPECT_EQ(Triangle(m, 13), (std::vector<int>{15, 0, 14}));
  for (auto& v : m.vertices) EXPECT_LE(v.position.y, 1e-3f);  // only the lower half
  // Almost full is not full: no closing triangle either.
  p.fillPercent = 0.99f;
  EXPECT_EQ(TriangleCount(BuildCircleMesh(p)), 28);
}

TEST(CircleMesh, TopRectIsALowerHalfDiscUnderASquare) {
  auto p = Square(200);
  p.IsTopRect = true;
  p.fillPercent = 0.3f;  // ignored for the shape, and the fan is closed all the same
  engine::Mesh m = BuildCircleMesh(p);
  // 15 + 1 rim points from angle 0 to -180 degrees, then the two top corners.
  ASSERT_EQ(m.vertices.size(), 19u);
  ExpectNear(m.vertices[16].position, {-100, 0});
  ExpectNear(m.vertices[17].position, {-100, 100});
  ExpectNear(m.vertices[18].position, {100, 100});
  ASSERT_EQ(TriangleCount(m), 18);
  EXPECT_EQ(Triangle(m, 16), (std::vector<int>{18, 0, 17}));
  EXPECT_EQ(Triangle(m, 17), (std::vector<int>{1, 0, 18}));
}

TEST(CircleMesh, PivotAndSpriteRectangleShiftPositionsAndTextureCoordinates) {
  CircleMeshParams p;
  p.width = 100;
  p.height = 50;
  p.pivot = {0, 1};  // top-left pivot: the centre is right of and below the origin
  p.uvLeft = 0.5f;
  p.uvBottom = 0.f;
  p.uvRight = 1.f;
  p.uvTop = 0.25f;
  auto layout = LayoutCircleMesh(p);
  ExpectNear(layout.vertexCenter, {50, -25});
  ExpectNear(layout.uvCenter, {0.75f, 0.125f});
  ExpectNear(layout.uvScale, {0.005f, 0.005f});
  engine::Mesh m = BuildCircleMesh(p);
  ExpectNear(m.vertices[0].position, {50, -25});
  ExpectNear(m.vertices[0].uv, {0.75f, 0.125f});
  ExpectNear(m.vertices[1].position, {100, -25});  // radius is half the width
  ExpectNear(m.vertices[1].uv, {1.0f, 0.125f});
  // Without a sprite every texture coordinate is zero; without segments there is nothing to draw.
  p.uvLeft = p.uvBottom = p.uvRight = p.uvTop = 0;
  for (auto& v : BuildCircleMesh(p).vertices) ExpectNear(v.uv, {0, 0});
  p.segements = 0;
  EXPECT_TRUE(BuildCircleMesh(p).vertices.empty());
}

}  // namespace
