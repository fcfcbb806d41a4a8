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
};

class Graphic;

// A component beside a graphic that rewrites its mesh each time the mesh is rebuilt (a circle image, a
// shadow ...). Modifiers run in component order.
class MeshModifier : public Component {
 public:
  virtual void ModifyMesh(Mesh& mesh, const Graphic& graphic) = 0;
};

}  // namespace engine
