/*
 * Draws a node's mesh and rebuilds it only when something it was built from has changed. Render
 * asks PrepareRender first, then compares the node's rect and enabled modifiers with those of the
 * last build; a difference or a set dirty_ flag repopulates the mesh and runs the modifiers over
 * it.
 */
#include "engine/render/graphic.hpp"

#include "engine/core/node.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  dirty_ = true;
}

bool Graphic::IsRaycastTarget() const {
  if (!raycastTarget_) return false;
  return CanvasGroup::BlocksRaycasts(node());
}

void Graphic::OnPopulateMesh(Mesh& mesh) {
  Rect r = node() ? node()->rect() : Rect{};
  mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, color_);
}

// Modifiers run in the order GetComponents yields them, each working on the result of the one
// before.
void Graphic::ApplyModifiers(Mesh& mesh) const {
  if (!node()) return;
  for (auto* m : node()->GetComponents<MeshModifier>())
    if (m->enabled()) m->ModifyMesh(mesh, *this);
}

bool Graphic::LayoutChanged() {
  if (!node()) return false;
  bool changed = false;
  Rect r = node()->rect();
  if (!haveBuiltRect_ || r.x != builtRect_.x || r.y != builtRect_.y || r.width != builtRect_.width ||
      r.height != builtRect_.height) {
    builtRect_ = r;
    haveBuiltRect_ = true;
    changed = true;
  }
  // The enabled modifiers, compared in place: a steady frame allocates nothing.
  size_t k = 0;
  bool same = true;
  for (auto& c : node()->components()) {
    auto* m = dynamic_cast<const MeshModifier*>(c.get());
    if (!m || !m->enabled() || m->isDestroyed()) continue;
    if (k >= builtModifiers_.size() || builtModifiers_[k] != m) same = false;
    ++k;
  }
  // The count catches a modifier lost from the end: with A and B recorded and only A left, same
  // stays true but k is 1, not 2.
  if (!same || k != builtModifiers_.size()) {
    builtModifiers_.clear();
    for (auto& c : node()->components())
      if (auto* m = dynamic_cast<const MeshModifier*>(c.get()); m && m->enabled() && !m->isDestroyed())
        builtModifiers_.push_back(m);
    changed = true;
  }
  return changed;
}

void Graphic::Render(RenderContext& ctx) {
  // Returning here leaves dirty_ set, so a pending rebuild happens on a later call.
  if (!PrepareRender(ctx)) return;
  if (LayoutChanged()) dirty_ = true;
  if (dirty_) {
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    ApplyModifiers(mesh_);
    dirty_ = false;
    ++rebuilds_;
  }
  ctx.DrawMesh(mainTexture(), mesh_);
}

}  // namespace engine
