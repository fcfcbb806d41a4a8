#pragma once
// The triangles a graphic draws: positions in the node's local space (origin at the pivot), texture
// coordinates in 0..1 of the texture (u to the right, v upwards: 0 is the bottom row), and a colour per
// vertex.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

struct UIVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

struct Mesh {
  std::vector<UIVertex> vertices;
  std::vector<int> indices;  // three per triangle
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void AddVertex(Vec2 position, Vec2 uv, Color color) { vertices.push_back({position, uv, color}); }
  void AddTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }
  // An axis-aligned rectangle as two triangles. The corners go top-left, bottom-left, bottom-right,
  // top-right: in that order SDL's software renderer recognises the quad and copies its pixels exactly
  // instead of sampling it as triangles.
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    int i = static_cast<int>(vertices.size());
    AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
    AddVertex({min.x, min.y}, {uvMin.x, uvMin.y}, color);
    AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
    AddVertex({max.x, max.y}, {uvMax.x, uvMax.y}, color);
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i + 2, i + 3, i);
  }
};

class Graphic;

// A component beside a graphic that rewrites its mesh each time the mesh is rebuilt (a circle image, a
// shadow ...). Modifiers run in component order.
class MeshModifier : public Component {
 public:
  virtual void ModifyMesh(Mesh& mesh, const Graphic& graphic) = 0;
};

}  // namespace engine
