/*
 * Builds a triangle fan in two steps: LayoutCircleMesh derives the centre, radius, texture scale
 * and rim point count, then BuildCircleMesh emits the centre as vertex 0, the rim after it, and
 * the triangles that join them.
 */
#include "util/circle_mesh.hpp"

#include <cmath>
#include <numbers>

CircleMeshLayout LayoutCircleMesh(const CircleMeshParams& p) {
  CircleMeshLayout layout;
  float w = p.width, h = p.height;
  layout.radius = w * 0.5f;
  // The offset from pivot to centre: at width 100, pivot x 0 gives 50 and pivot x 0.5 gives 0.
  layout.vertexCenter = {w * (0.5f - p.pivot.x), h * (0.5f - p.pivot.y)};
  layout.uvCenter = {(p.uvLeft + p.uvRight) / 2, (p.uvBottom + p.uvTop) / 2};
  // An empty rectangle maps everything to the centre of the sprite rather than to infinity.
  layout.uvScale = {w != 0 ? (p.uvRight - p.uvLeft) / w : 0.f, h != 0 ? (p.uvTop - p.uvBottom) / h : 0.f};
  // With 30 segments the half disc gets 15 + 1 = 16 points, so both ends of its diameter are
  // included; a fillPercent of 0.5 gives 15 and stops at 168 degrees.
  if (p.IsTopRect)
    layout.points = static_cast<int>(p.segements * 0.5f) + 1;
  else
    layout.points = static_cast<int>(p.fillPercent * static_cast<float>(p.segements));
  return layout;
}

void BuildCircleMesh(const CircleMeshParams& p, engine::Mesh& mesh) {
  mesh.Clear();
  if (p.segements < 1) return;
  CircleMeshLayout layout = LayoutCircleMesh(p);
  auto add = [&](float x, float y) {
    mesh.AddVertex(layout.vertexCenter + engine::Vec2{x, y},
                   layout.uvCenter + engine::Vec2{x * layout.uvScale.x, y * layout.uvScale.y}, p.color);
  };
  float r = layout.radius;
  int n = layout.points;
  add(0, 0);
  // Clockwise from angle 0.
  float step = -2.f * std::numbers::pi_v<float> / static_cast<float>(p.segements);
  for (int i = 0; i < n; ++i) {
    float a = step * static_cast<float>(i);
    add(r * std::cos(a), r * std::sin(a));
  }
  // The rim ended at (-r, 0), so the top left corner comes first and the closing triangle runs
  // from the top right one to (r, 0).
  if (p.IsTopRect) {
    add(-r, r);
    add(r, r);
    n += 2;
  }
  // Rim vertices are numbered 1 to n, so 30 points give 29 triangles here and the closing one
  // makes 30.
  for (int k = 1; k < n; ++k) mesh.AddTriangle(k + 1, 0, k);
  if ((p.fillPercent == 1.f || p.IsTopRect) && n >= 1)
    mesh.AddTriangle(1, 0, static_cast<int>(mesh.vertices.size()) - 1);
}

engine::Mesh BuildCircleMesh(const CircleMeshParams& params) {
  engine::Mesh mesh;
  BuildCircleMesh(params, mesh);
  return mesh;
}
