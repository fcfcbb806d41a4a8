#pragma once
// The mesh of an image drawn as a circle: a fan of triangles around the centre of the image's rectangle,
// the texture mapped the same way so the sprite shows through the disc.
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

struct CircleMeshParams {
  float width = 0, height = 0;  // the image rectangle
  engine::Vec2 pivot{0.5f, 0.5f};
  // The sprite's outer texture rectangle (left, bottom, right, top); all zeros without a sprite.
  float uvLeft = 0, uvBottom = 0, uvRight = 0, uvTop = 0;
  engine::Color color;
  float fillPercent = 1.f;
  int segements = 30;
  bool IsTopRect = false;  // a lower half disc topped by a square
};

// Where the disc sits in the mesh and in the texture.
struct CircleMeshLayout {
  engine::Vec2 uvCenter, uvScale, vertexCenter;
  float radius = 0;
  int points = 0;  // points on the rim
};

CircleMeshLayout LayoutCircleMesh(const CircleMeshParams& params);

// Clears `mesh` and fills it with the disc. Fewer than one segment draws nothing.
void BuildCircleMesh(const CircleMeshParams& params, engine::Mesh& mesh);
engine::Mesh BuildCircleMesh(const CircleMeshParams& params);
