#include "engine/tween/tween_target.hpp"

#include "engine/core/node.hpp"

namespace engine {

TweenTarget::TweenTarget(const Node* node) : node_(node), bound_(true) {
  if (node) token_ = node->LifeToken();
}

TweenTarget::TweenTarget(const Component* component) : component_(component), bound_(true) {
  if (component) token_ = component->LifeToken();
}

TweenTarget::TweenTarget(std::weak_ptr<void> token) : token_(std::move(token)), bound_(true) {}

bool TweenTarget::alive() const {
  if (!bound_) return true;
  if (token_.expired()) return false;
  // The token is alive, so the object is too: a destroyed one is still safe to ask.
  if (node_ && node_->isDestroyed()) return false;
  if (component_ && (component_->isDestroyed() || (component_->node() && component_->node()->isDestroyed())))
    return false;
  return true;
}

bool TweenTarget::Matches(const TweenTarget& other) const {
  if (!bound_ || !other.bound_) return false;
  return !token_.owner_before(other.token_) && !other.token_.owner_before(token_);
}

}  // namespace engine
