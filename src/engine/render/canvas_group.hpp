#pragma once
// Settings for a node and everything below it: alpha multiplies the drawing of the subtree, interactable
// switches its controls off, blocksRaycasts false lets pointer hits pass through it. Groups nest (alphas
// multiply, any non-interactable or non-blocking group above wins) unless ignoreParentGroups is set.
//
// Template keys: "alpha" (0..1, default 1), "interactable", "blocksRaycasts", "ignoreParentGroups".
#include "engine/core/component.hpp"

namespace engine {

class CanvasGroup : public ComponentT<CanvasGroup> {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  bool RaycastFilterChildren(Vec2) const override { return blocksRaycasts_; }
  static constexpr auto Properties() {
    return std::tuple{Property("alpha", &CanvasGroup::alpha_),
                      Property("interactable", &CanvasGroup::interactable_),
                      Property("blocksRaycasts", &CanvasGroup::blocksRaycasts_),
                      Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_)};
  }

 protected:
  void OnLoaded(const PropertyReader& in) override { in.Clamp("alpha", alpha_, 0, 1); }

 public:
  // What the groups on a node and above it say (true / 1 with no group).
  static float EffectiveAlpha(const Node* node);
  static bool IsInteractable(const Node* node);
  static bool BlocksRaycasts(const Node* node);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
