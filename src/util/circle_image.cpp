/*
 * Swaps an image's mesh for a disc built from its rectangle, texture coordinates and colour. The
 * setters, loading, enabling and disabling go through Refresh, which only marks the vertices
 * dirty; the geometry itself is made in ModifyMesh.
 */
#include "util/circle_image.hpp"

#include "engine/core/log.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/image.hpp"
#include "util/circle_mesh.hpp"

void CircleImage::Refresh() {
  if (auto* graphic = GetComponent<engine::Graphic>()) graphic->SetVerticesDirty();
}

void CircleImage::SetFillPercent(float value) {
  fillPercent = value;
  Refresh();
}

void CircleImage::SetSegements(int value) {
  segements = value;
  Refresh();
}

void CircleImage::SetIsTopRect(bool value) {
  IsTopRect = value;
  Refresh();
}

void CircleImage::OnLoaded(const engine::PropertyReader& in) {
  // BuildCircleMesh draws nothing below one segment, so a loaded 0 or -5 becomes 30 before the
  // refresh.
  if (segements < 1) {
    engine::Log::Warning(in.where() + ": CircleImage needs at least one segment, not " +
                         std::to_string(segements) + "; it draws 30");
    segements = 30;
  }
  Refresh();
}

void CircleImage::ModifyMesh(engine::Mesh& mesh, const engine::Graphic& graphic) {
  // Returning here leaves the mesh as it came in, which is how a disabled component gives the
  // plain image back.
  if (!isActiveAndEnabled() || !graphic.node()) return;
  image = &graphic;
  CircleMeshParams p;
  engine::Rect r = graphic.node()->rect();
  p.width = r.width;
  p.height = r.height;
  p.pivot = graphic.node()->pivot();
  // Without an Image and a sprite the texture coordinates stay zero, so each vertex samples the
  // same point.
  if (const auto* picture = dynamic_cast<const engine::Image*>(&graphic)) {
    if (const engine::Sprite* sprite = picture->sprite()) {
      engine::UVRect uv = sprite->GetOuterUV();
      p.uvLeft = uv.left;
      p.uvBottom = uv.bottom;
      p.uvRight = uv.right;
      p.uvTop = uv.top;
    }
  }
  p.color = graphic.color();
  p.fillPercent = fillPercent;
  p.segements = segements;
  p.IsTopRect = IsTopRect;
  // Needed only for the public working values; BuildCircleMesh computes the layout again from the
  // same p.
  CircleMeshLayout layout = LayoutCircleMesh(p);
  uvCenter = layout.uvCenter;
  uvScale = layout.uvScale;
  vertexCenter = layout.vertexCenter;
  BuildCircleMesh(p, mesh);
}
