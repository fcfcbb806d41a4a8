#pragma once
// What a tween animates, as far as its life goes: the life token of a node or a component (or any
// object that hands out a weak token). A tween whose target has died, or whose node or component has
// been destroyed (destruction is deferred to the end of the frame, the tween stops at once), is killed
// without touching it and without running its callbacks. A target made from nothing never dies.
#include <memory>

namespace engine {

class Node;
class Component;

class TweenTarget {
 public:
  TweenTarget() = default;
  TweenTarget(const Node* node);            // NOLINT: implicit, so a node can be passed as a target
  TweenTarget(const Component* component);  // NOLINT
  TweenTarget(std::weak_ptr<void> token);   // NOLINT

  // True for a target made from nothing (it never dies).
  bool empty() const { return !bound_; }
  // The object can still be touched.
  bool alive() const;
  // Same object (by life token).
  bool Matches(const TweenTarget& other) const;
  const Node* node() const { return node_; }

 private:
  std::weak_ptr<void> token_;
  const Node* node_ = nullptr;
  const Component* component_ = nullptr;
  bool bound_ = false;
};

}  // namespace engine
