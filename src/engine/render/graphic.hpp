#pragma once
// The base of everything drawn on the canvas: a colour, whether it takes pointer hits, and a mesh in the
// node's local space, rebuilt only when something it depends on changed (its properties, its rectangle, the
// mesh modifiers beside it). MeshModifier components on the same node rewrite the mesh after each rebuild,
// in component order.
//
// Template keys (all optional):
//   "color":         "#RRGGBB" or "#RRGGBBAA" (default white)
//   "raycastTarget": true/false (takes pointer hits; default true for Image, false for Text)
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class RenderContext;
class Texture;

class Graphic : public Component {
 public:
  Graphic() = default;

  static constexpr auto Properties() {
    return std::tuple{Property("color", &Graphic::color_),
                      Property("raycastTarget", &Graphic::raycastTarget_)};
  }

  Color color() const { return color_; }
  void SetColor(Color c);
  // Alpha alone (fades).
  void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // The mesh needs building again (a modifier changed a setting, ...).
  void SetVerticesDirty() { dirty_ = true; }
  bool verticesDirty() const { return dirty_; }
  // The mesh as last built, in local space.
  const Mesh& mesh() const { return mesh_; }
  // Times the mesh was built (tests: a steady frame builds nothing).
  int rebuildCount() const { return rebuilds_; }

  void Render(RenderContext& ctx) override;
  // Hit by the pointer when raycastTarget is on and no canvas group above stops raycasts.
  bool IsRaycastTarget() const override;

 protected:
  // Fills the mesh in local space; the default is the node's rectangle in the graphic's colour.
  virtual void OnPopulateMesh(Mesh& mesh);
  // The texture the mesh samples (null: vertex colours only).
  virtual const Texture* mainTexture() const { return nullptr; }
  // Called at the start of each Render: resolve resources, mark the mesh dirty. False skips drawing.
  virtual bool PrepareRender(RenderContext&) { return true; }
  // New property values: the mesh is built again.
  void OnLoaded(const PropertyReader&) override { SetVerticesDirty(); }
  // Runs the modifiers of this node on a mesh.
  void ApplyModifiers(Mesh& mesh) const;
  // True (and remembers them) when the node's rectangle or the modifiers beside it changed since last time.
  bool LayoutChanged();
  Rect builtRect() const { return builtRect_; }
  // For graphics that build their own meshes: the mesh is up to date again.
  void MarkBuilt() {
    dirty_ = false;
    ++rebuilds_;
  }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  bool dirty_ = true;
  Mesh mesh_;
  Rect builtRect_{};
  bool haveBuiltRect_ = false;
  std::vector<const MeshModifier*> builtModifiers_;
  int rebuilds_ = 0;
};

}  // namespace engine
