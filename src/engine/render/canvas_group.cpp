/*
 * Answers what the canvas groups on a node and its ancestors add up to. The walk goes upwards and
 * hands a group to the callback before testing ignoreParentGroups, so such a group still counts
 * itself: alpha 0.5 under a parent's 0.5 gives 0.25, or 0.5 if the child ignores its parents.
 */
#include "engine/render/canvas_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/node.hpp"

namespace engine {
namespace {

// Visits the enabled groups from the node upwards until one ignores its parents; stops when fn says so.
template <class Fn>
void ForEachGroup(const Node* node, Fn fn) {
  for (const Node* n = node; n; n = n->parent()) {
    for (auto* g : n->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      if (g->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) {
  // NaN is caught first because std::clamp would return it unchanged.
  alpha_ = std::isnan(a) ? 0.f : std::clamp(a, 0.f, 1.f);
}

float CanvasGroup::EffectiveAlpha(const Node* node) {
  float a = 1;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::IsInteractable(const Node* node) {
  bool ok = true;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    ok = g.interactable();
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycasts(const Node* node) {
  bool ok = true;
  ForEachGroup(node, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts();
    return ok;
  });
  return ok;
}

}  // namespace engine
