/*
 * Turns presses, drags and setter calls into one clamped value and draws it through the anchors of
 * the fill and the handle. Pointer input goes from OnPointerDown or OnDrag through UpdateDrag and
 * SetNormalizedValue to Set, which stores the value, redraws and then notifies listeners. A press
 * fixes grabOffset_ and the start of a drag fixes dragging_; the drag events that follow depend on
 * both.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/render/image.hpp"
#include "engine/render/property_reader.hpp"

namespace engine {
namespace {

float& Axis(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

float Slider::ClampValue(float v) const {
  // NaN and infinities become min_. The min/max pair below keeps the bounds of std::clamp in order
  // when min_ is above max_.
  if (!std::isfinite(v)) v = min_;
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it reads as 0.
  if (std::fabs(max_ - min_) < 1e-6f) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f));
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  // Set returns early when the value survives the new limit, yet its fraction has changed: 5 in
  // 0..10 is 0.5, in -10..10 it is 0.75.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

Node* Slider::fillRect() {
  return fill_.Resolve(node(), fill_.named());
}

Node* Slider::handleRect() {
  return handle_.Resolve(node(), handle_.named());
}

void Slider::SetFillRect(Node* fill) {
  fill_.Set(node(), fill);
  UpdateVisuals();
}

void Slider::SetHandleRect(Node* handle) {
  handle_.Set(node(), handle);
  UpdateVisuals();
}

int Slider::axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::Set(float v, bool notify) {
  float clamped = ClampValue(v);
  if (clamped == value_) return;
  value_ = clamped;
  // Redrawn first, so listeners find the slider already showing the new value.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

Node* Slider::DragArea() {
  if (Node* h = handleRect(); h && h->parent()) return h->parent();
  if (Node* f = fillRect(); f && f->parent()) return f->parent();
  return node();
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!IsInteractable()) return;
  grabOffset_ = 0;
  Node* h = handleRect();
  if (h && h->ContainsWorldPoint(data.position)) {
    Vec2 local = h->WorldMatrix().Inverse().Apply(data.position);
    grabOffset_ = Axis(local, axis()) - Axis(h->rect().center(), axis());
  } else {
    UpdateDrag(data.position);
  }
}

void Slider::OnBeginDrag(PointerEventData&) {
  // A drag begun while not interactable stays ignored, even if the slider becomes interactable
  // midway.
  dragging_ = IsInteractable();
}

void Slider::OnDrag(PointerEventData& data) {
  if (!dragging_ || !IsInteractable()) return;
  data.used = true;
  UpdateDrag(data.position);
}

void Slider::UpdateDrag(Vec2 worldPoint) {
  Node* area = DragArea();
  Rect r = area->rect();
  int a = axis();
  float length = a == 0 ? r.width : r.height;
  if (length <= 0) return;
  Vec2 local = area->WorldMatrix().Inverse().Apply(worldPoint);
  // With r.min at -100, a length of 200, the pointer at 50 and a grab offset of 10, t is (50 - 10
  // + 100) / 200 = 0.7; reversed, the fraction set is 0.3.
  float t = (Axis(local, a) - grabOffset_ - Axis(r.min(), a)) / length;
  t = std::clamp(t, 0.f, 1.f);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::UpdateVisuals() {
  if (!node()) return;
  int a = axis();
  float t = normalizedValue();
  if (Node* f = fillRect()) {
    Vec2 lo{0, 0}, hi{1, 1};
    auto* image = f->GetComponent<Image>();
    if (image && image->type() == ImageType::Filled) {
      image->SetFillAmount(t);
    } else if (reversed()) {
      Axis(lo, a) = 1 - t;
    } else {
      Axis(hi, a) = t;
    }
    // A Filled image keeps the full 0..1 anchors; otherwise t = 0.3 gives the span 0..0.3, or
    // 0.7..1 when reversed.
    f->SetAnchors(lo, hi);
  }
  if (Node* h = handleRect()) {
    Vec2 lo{0, 0}, hi{1, 1};
    Axis(lo, a) = Axis(hi, a) = reversed() ? 1 - t : t;
    h->SetAnchors(lo, hi);
  }
}

void Slider::Awake() {
  Selectable::Awake();
  // Writes the field directly, so no listener is called.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  dragging_ = false;
  UpdateVisuals();
}

void Slider::OnLoaded(const PropertyReader& in) {
  Selectable::OnLoaded(in);
  value_ = ClampValue(value_);
}

}  // namespace engine
