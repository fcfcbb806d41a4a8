/*
 * Keeps a tree in which parents own their children, runs component callbacks as branches become
 * live or stop being live, and computes rectangle layout on demand. Attaching a node links it
 * first, then sets its world, then makes it live; detaching goes the other way, so callbacks find
 * the links and the world in place. Callbacks may change the tree in the middle of a walk, so the
 * live walks go by index and read the flags again. Sizes and matrices are not cached: a query
 * climbs through the parents.
 */
#include "engine/core/node.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children first, then components, so that nothing outlives what it may point to.
  children_.clear();
  components_.clear();
}

Node* Node::AddChild(std::unique_ptr<Node> child, int index) {
  if (!child) return nullptr;
  Node* raw = child.get();
  raw->parent_ = this;
  if (index < 0 || index > static_cast<int>(children_.size())) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
  raw->SetWorld(world_);
  bool live = live_ && raw->activeSelf_;
  if (live != raw->live_) raw->SetLiveRecursive(live);
  return raw;
}

Node* Node::CreateChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (!parent_) return nullptr;
  // OnDisable runs while the node is still attached. It may itself move the node, so the parent
  // used below is read only afterwards.
  if (live_) SetLiveRecursive(false);
  Node* p = parent_;
  if (!p) return nullptr;  // a callback moved us away meanwhile
  auto it = std::find_if(p->children_.begin(), p->children_.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  if (it == p->children_.end()) return nullptr;
  // Taken out of the list before the erase, which would otherwise delete this node inside its own
  // method.
  std::unique_ptr<Node> self = std::move(*it);
  p->children_.erase(it);
  parent_ = nullptr;
  SetWorld(nullptr);
  return self;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (newParent == parent_ || !parent_) {
    if (!parent_ && newParent) Log::Error("Node::SetParent: '" + name_ + "' has no owner; use AddChild");
    return;
  }
  if (!newParent) {
    Log::Error("Node::SetParent: '" + name_ + "' needs a parent; use DetachFromParent");
    return;
  }
  // A node placed under its own descendant would form a loop of owners cut off from the root.
  if (newParent == this || newParent->IsChildOf(this)) {
    Log::Error("Node::SetParent: '" + name_ + "' cannot become a child of its own subtree");
    return;
  }
  // Read before the move, because it depends on the old ancestors.
  Vec3 world = worldPosition();
  auto it = std::find_if(parent_->children_.begin(), parent_->children_.end(),
                         [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  parent_->children_.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  SetWorld(newParent->world_);
  // Only the position is restored; scale and rotation stay local, so the node may look different
  // under the new parent.
  if (worldPositionStays) SetWorldPosition(world);
  bool live = newParent->live_ && activeSelf_;
  if (live != live_) SetLiveRecursive(live);
}

int Node::GetSiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int from = GetSiblingIndex();
  // The index is the final place: moving A in A B C D to 2 leaves B C D, then gives B C A D.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == index) return;
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void Node::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentLive = parent_ ? parent_->live_ : world_ != nullptr;
  bool live = active && parentLive;
  if (live != live_) SetLiveRecursive(live);
}

void Node::SetWorld(Engine* world) {
  world_ = world;
  for (auto& c : children_) c->SetWorld(world);
}

void Node::SetLiveRecursive(bool live) {
  if (live_ == live) return;
  // Set before the callbacks, so a nested call for the same state returns at once.
  live_ = live;
  if (live) {
    ActivateComponents(true);
    // Size and flag are read again on each pass, as a callback may add children or switch this
    // node off. An active child added meanwhile is already live through AddChild and is skipped by
    // the early return.
    for (size_t i = 0; i < children_.size() && live_; ++i) {
      Node* c = children_[i].get();
      if (c->activeSelf_) c->SetLiveRecursive(true);
    }
  } else {
    ActivateComponents(false);
    for (size_t i = 0; i < children_.size() && !live_; ++i) children_[i]->SetLiveRecursive(false);
  }
}

void Node::ActivateComponents(bool live) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (live) {
      if (!live_) return;
      if (!c->awoken_) {
        // Set before the call, so Awake runs once even if it switches the node off and on.
        c->awoken_ = true;
        c->Awake();
        if (!live_) return;
      }
      // activeCalled_ records that OnEnable was called, so OnDisable below goes only to components
      // that had it.
      if (c->enabled_ && !c->activeCalled_ && !c->destroyed_) {
        c->activeCalled_ = true;
        c->OnEnable();
        if (!c->started_ && world_) world_->ScheduleStart(c);
      }
    } else {
      if (live_) return;
      if (world_) world_->tasks().StopHost(c);
      if (c->activeCalled_) {
        c->activeCalled_ = false;
        c->OnDisable();
      }
    }
  }
}

// Empty parts are skipped, so "/A//B" means "A/B" and an empty path gives this node. The first
// child with a matching name is taken without going back: if only the second of two A children
// holds B, "A/B" gives null.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (auto& c : n->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    n = next;
  }
  return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

std::string Node::Path() const {
  if (!parent_) return name_;
  std::vector<const Node*> chain;
  // The root's name is left out, so Root, UI, Button gives "UI/Button", a path the root's Find
  // accepts.
  for (const Node* n = this; n->parent_; n = n->parent_) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name_;
  }
  return path;
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* c = component.get();
  c->node_ = this;
  components_.push_back(std::move(component));
  if (live_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled or destroyed the component, or toggled the node so that OnEnable
    // already ran.
    if (live_ && c->enabled_ && !c->activeCalled_ && !c->destroyed_) {
      c->activeCalled_ = true;
      c->OnEnable();
      if (!c->started_ && world_) world_->ScheduleStart(c);
    }
  }
  return c;
}

std::unique_ptr<Node> Node::Instantiate() const {
  // The copy has no world and is not live, so this method fires no lifecycle callbacks; they wait
  // until it is added to a live parent.
  auto copy = std::make_unique<Node>(name_);
  copy->activeSelf_ = activeSelf_;
  copy->anchorMin_ = anchorMin_;
  copy->anchorMax_ = anchorMax_;
  copy->pivot_ = pivot_;
  copy->anchoredPosition_ = anchoredPosition_;
  copy->sizeDelta_ = sizeDelta_;
  copy->localZ_ = localZ_;
  copy->localScale_ = localScale_;
  copy->localEuler_ = localEuler_;
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    auto cc = c->Clone();
    cc->node_ = copy.get();
    copy->components_.push_back(std::move(cc));
  }
  for (auto& ch : children_) {
    if (ch->destroyed_) continue;
    auto cc = ch->Instantiate();
    cc->parent_ = copy.get();
    copy->children_.push_back(std::move(cc));
  }
  return copy;
}

void Node::Destroy() {
  if (destroyed_) return;
  if (world_ && parent_) {
    destroyed_ = true;
    world_->QueueDestroy(this);
  } else if (parent_) {
    // Not in the running world: nothing is live, so it can go at once.
    auto self = DetachFromParent();
  } else {
    destroyed_ = true;  // a root owned by someone else: its owner frees it
  }
}

void Node::MarkDestroyed() {
  destroyed_ = true;
}

void Node::DontDestroyOnLoad() {
  if (!world_ || parent_ == world_->persistentRoot()) return;
  if (parent_ != world_->sceneRoot()) {
    // Moving an ancestor instead would carry a whole screen (or the scene itself) along with it.
    Log::Warning("DontDestroyOnLoad only works for nodes directly under the scene root; '" + Path() +
                 "' stays with its scene");
    return;
  }
  SetParent(world_->persistentRoot());
}

// --- rect transform ---------------------------------------------------------------------------

Vec2 Node::ParentSize() const {
  return parent_ ? parent_->size() : Vec2{};
}

Rect Node::ParentRect() const {
  return parent_ ? parent_->rect() : Rect{};
}

Vec2 Node::size() const {
  // With equal anchors the parent plays no part. Split at 0.25 and 0.75 in a parent 400 wide, a
  // sizeDelta of -20 gives 400 * 0.5 - 20 = 180.
  if (!parent_ || anchorMin_ == anchorMax_) return sizeDelta_;
  return ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void Node::SetSize(Vec2 s) {
  if (!parent_ || anchorMin_ == anchorMax_) {
    sizeDelta_ = s;
  } else {
    sizeDelta_ = s - ParentSize() * (anchorMax_ - anchorMin_);
  }
}

Rect Node::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 Node::AnchorReference() const {
  if (!parent_) return {};
  Rect pr = ParentRect();
  Vec2 ps{pr.width, pr.height};
  // The pivot picks the point between split anchors. With the parent 400 wide and its pivot at
  // 0.5, its left edge is at -200; anchors 0.25 and 0.75 with pivot 0 give 0.25, so -200 + 100 =
  // -100.
  Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + ps * anchor;
}

Vec3 Node::localPosition() const {
  Vec2 p = AnchorReference() + anchoredPosition_;
  return {p.x, p.y, localZ_};
}

void Node::SetLocalPosition(Vec3 p) {
  anchoredPosition_ = p.xy() - AnchorReference();
  localZ_ = p.z;
}

Affine Node::LocalMatrix() const {
  // A turn about x or y tilts the flat rectangle out of the screen: seen straight on, it shortens by the
  // cosine (a coin spinning about y narrows to an edge at 90 degrees and shows its back at 180).
  constexpr float kDegToRad = 3.14159265358979f / 180.f;
  Vec2 scale{localScale_.x, localScale_.y};
  if (localEuler_.y != 0) scale.x *= std::cos(localEuler_.y * kDegToRad);
  if (localEuler_.x != 0) scale.y *= std::cos(localEuler_.x * kDegToRad);
  return Affine::TRS(localPosition().xy(), localEuler_.z, scale);
}

Affine Node::WorldMatrix() const {
  Affine m = LocalMatrix();
  // Each parent goes on the left, so a point passes through the nearest parent first and the root
  // last.
  for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
  return m;
}

Vec3 Node::worldPosition() const {
  // The node's own scale and rotation apply around its pivot and do not move it, so only the
  // parents' matrices count. z stays the local value.
  Vec2 p = parent_ ? parent_->WorldMatrix().Apply(localPosition().xy()) : localPosition().xy();
  return {p.x, p.y, localZ_};
}

void Node::SetWorldPosition(Vec3 p) {
  Vec2 local = parent_ ? parent_->WorldMatrix().Inverse().Apply(p.xy()) : p.xy();
  SetLocalPosition({local.x, local.y, p.z});
}

void Node::GetWorldCorners(Vec2 out[4]) const {
  Affine m = WorldMatrix();
  Rect r = rect();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.height});
  out[2] = m.Apply({r.x + r.width, r.y + r.height});
  out[3] = m.Apply({r.x + r.width, r.y});
}

bool Node::ContainsWorldPoint(Vec2 p) const {
  // The point is taken into local space, so a turned or scaled node needs only an upright
  // rectangle test.
  return rect().Contains(WorldMatrix().Inverse().Apply(p));
}

}  // namespace engine
