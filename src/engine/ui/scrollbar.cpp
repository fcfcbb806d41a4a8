/*
 * Keeps a value and a size, both 0..1, and shows them as the anchors of a handle inside its
 * parent. Presses and drags go through UpdateDrag, which turns a pointer position into a value;
 * Set then clamps it, moves the handle and, if asked, notifies. UpdateVisuals does the reverse,
 * from value to place, so the two must agree on direction and on the travel left by the size.
 */
#include "engine/ui/scrollbar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/property_reader.hpp"

namespace engine {
namespace {

float Axis(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

float Clamp01(float v) {
  // The finite check comes first because clamp would let a NaN through. Infinity therefore gives
  // 0, not 1.
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

}  // namespace

void Scrollbar::SetSize(float s) {
  s = Clamp01(s);
  if (s == size_) return;
  size_ = s;
  UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
  direction_ = d;
  UpdateVisuals();
}

Node* Scrollbar::handleRect() {
  return handle_.Resolve(node());
}

void Scrollbar::SetHandleRect(Node* handle) {
  handle_.Set(node(), handle);
  UpdateVisuals();
}

int Scrollbar::axis() const {
  return direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft ? 0
                                                                                                        : 1;
}

bool Scrollbar::reversed() const {
  return direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
}

void Scrollbar::Set(float v, bool notify) {
  v = Clamp01(v);
  // Compared after clamping, so pushing on past an end doesn't notify again.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  // Runs last, so a listener already finds the new value and the moved handle.
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  // Zero makes a press beside the handle bring its centre to the pointer. A press on the handle
  // keeps its distance from the centre instead, so the handle doesn't jump.
  grabOffset_ = 0;
  Node* h = handleRect();
  if (!h) return;
  if (h->ContainsWorldPoint(data.position)) {
    Vec2 local = h->WorldMatrix().Inverse().Apply(data.position);
    grabOffset_ = Axis(local, axis()) - Axis(h->rect().center(), axis());
  } else {
    UpdateDrag(data.position);
  }
}

void Scrollbar::OnBeginDrag(PointerEventData&) {
  dragging_ = IsInteractable();
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (!dragging_ || !IsInteractable()) return;
  data.used = true;
  UpdateDrag(data.position);
}

void Scrollbar::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void Scrollbar::UpdateDrag(Vec2 worldPoint) {
  Node* h = handleRect();
  if (!h || !h->parent()) return;
  Node* area = h->parent();
  int a = axis();
  Rect r = area->rect();
  float length = a == 0 ? r.width : r.height;
  float remaining = length * (1 - size_);
  // A handle as long as the bar has no travel, and the division below needs some.
  if (remaining <= 0) return;
  Vec2 local = area->WorldMatrix().Inverse().Apply(worldPoint);
  // Where the handle's near end goes so that the grabbed point stays under the pointer.
  float handleStart = Axis(local, a) - grabOffset_ - length * size_ * 0.5f - Axis(r.min(), a);
  // On a bar of 200 with size 0.2 the handle is 40 long and 160 remain. A pointer 100 along,
  // holding the centre, puts the near end at 80, so t is 0.5.
  float t = Clamp01(handleStart / remaining);
  SetValue(reversed() ? 1 - t : t);
}

void Scrollbar::UpdateVisuals() {
  if (!node()) return;
  // If no handle is found, value and size are still kept, and a later call places it.
  Node* h = handle_.get() ? handle_.get() : handle_.Resolve(node(), false);
  if (!h) return;
  int a = axis();
  float movement = value_ * (1 - size_);
  Vec2 lo{0, 0}, hi{1, 1};
  // Value 0.25 and size 0.2 move the handle by 0.2: it spans 0.2..0.4, or 0.6..0.8 when reversed.
  // The other axis keeps its full 0..1 span.
  float start = reversed() ? 1 - movement - size_ : movement;
  (a == 0 ? lo.x : lo.y) = start;
  (a == 0 ? hi.x : hi.y) = start + size_;
  h->SetAnchors(lo, hi);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  handleRect();  // a missing handle is a load error
  UpdateVisuals();
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  dragging_ = false;
  UpdateVisuals();
}

void Scrollbar::OnLoaded(const PropertyReader& in) {
  Selectable::OnLoaded(in);
  // Loaded properties are bound directly to the fields and bypass Set and SetSize, so the range is
  // enforced here.
  value_ = Clamp01(value_);
  size_ = Clamp01(size_);
}

}  // namespace engine
