/*
 * Keeps a node's active children placed in its rectangle, redoing the work when what it depends on
 * has changed. LateUpdate compares the node and children with a snapshot and calls LayoutNow on a
 * difference. LayoutNow sizes the node if fitContent asks, has the subclass's Arrange place the
 * children, then takes a new snapshot.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/core/node.hpp"
#include "engine/render/property_reader.hpp"

namespace engine {

std::vector<Node*> LayoutGroup::LayoutChildren() const {
  std::vector<Node*> out;
  if (!node()) return out;
  for (auto& child : node()->children())
    if (child->activeSelf() && !child->isDestroyed()) out.push_back(child.get());
  return out;
}

void LayoutGroup::SetChild(Node* child, Vec2 offset, Vec2 size) const {
  Vec2 s = child->size();
  if (size.x >= 0) s.x = size.x;
  if (size.y >= 0) s.y = size.y;
  child->SetAnchors({0, 1}, {0, 1});
  child->SetSizeDelta(s);
  Vec2 pivot = child->pivot();
  // The position is that of the pivot with y up, hence the minus: a 100x40 child with pivot (0.5,
  // 0.5) at offset (10, 20) gets (60, -40).
  child->SetAnchoredPosition({offset.x + s.x * pivot.x, -(offset.y + s.y * (1 - pivot.y))});
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
  Vec2 size = node()->size();
  float available = axis == 0 ? size.x : size.y;
  float withPadding = required + (axis == 0 ? padding.horizontal() : padding.vertical());
  float surplus = available - withPadding;
  // A block too long for the node makes the surplus negative, so unless aligned left or top it
  // starts before the padding.
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::LayoutNow() {
  if (!node()) return;
  auto children = LayoutChildren();
  if (fitContent) {
    bool fx = false, fy = false;
    FitAxes(fx, fy);
    Vec2 wanted = PreferredSize(), size = node()->size();
    if (fx) size.x = wanted.x;
    if (fy) size.y = wanted.y;
    if (size != node()->size()) node()->SetSize(size);
  }
  Arrange(children);
  ++layoutCount_;
  dirty_ = false;
  // Remember what this layout was made from.
  seen_.clear();
  // Taken after Arrange, which may resize children; sizes from before it would make Changed() ask
  // for another layout.
  for (Node* c : children) seen_.push_back({c, DependsOnChildSizes() ? c->size() : Vec2{}});
  seenSize_ = node()->size();
}

bool LayoutGroup::Changed() {
  if (dirty_ || node()->size() != seenSize_) return true;
  size_t i = 0;
  for (auto& child : node()->children()) {
    if (!child->activeSelf() || child->isDestroyed()) continue;
    if (i >= seen_.size()) return true;
    Seen now{child.get(), DependsOnChildSizes() ? child->size() : Vec2{}};
    if (!(now == seen_[i])) return true;
    ++i;
  }
  // Catches children gone from the end of the list, which the loop can't see.
  return i != seen_.size();
}

void LayoutGroup::OnEnable() {
  LayoutNow();
}

void LayoutGroup::LateUpdate() {
  if (Changed()) LayoutNow();
}

void LayoutGroup::ReadPadding(LayoutGroup& self, const PropertyReader& in, std::string_view key) {
  Padding& padding = self.padding;
  float p[4] = {padding.left, padding.right, padding.top, padding.bottom};
  in.Read(key, p);
  padding = {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
