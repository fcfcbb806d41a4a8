/*
 * Moves a content node behind a viewport in answer to drags, wheel notches, scrollbars and
 * requested positions. The pointer handlers place the content at once; LateUpdate then adds
 * springing and gliding, measures the drag speed, and tells the bars and listeners when something
 * changed. Both halves work on view_ and contentBounds_, a cache in the viewport's space that
 * UpdateBounds must refresh before CalculateOffset or the bar code reads it. Bars report back
 * through a listener into SetNormalizedPosition, while the view writes to them without notifying,
 * so neither answers its own change.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/ui/scrollbar.hpp"

namespace engine {
namespace {

// Axis 0 is x, anything else y. This overload returns a reference, so one loop body can update
// either component in place.
float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far a drag of `overStretching` past an end shows, for a viewport `viewSize` long: less and less.
float RubberDelta(float overStretching, float viewSize) {
  // The result nears viewSize but never reaches it. In a view of 400, a pull of 100 gives (1 - 1 /
  // 1.1375) * 400, about 48, with the sign of the pull.
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.f : 1.f;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target` (the well-known game smoothing step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when elasticity is 0. `velocity` carries the spring's state from
  // one call to the next, so the caller must keep it between frames.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step passed or exactly reached the target from the side it began on; the spring
  // then ends there with no speed left.
  if ((target - current > 0) == (output > target)) {  // no overshoot
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

// --- references ------------------------------------------------------------------------------------

Node* ScrollRect::content() {
  return content_.Resolve(node());
}

void ScrollRect::SetContent(Node* content) {
  content_.Set(node(), content);
  // Makes the next LateUpdate refresh the bars and notify, even if the new content happens to lie
  // exactly where the old one did.
  prevValid_ = false;
}

Node* ScrollRect::viewport() {
  // Only the default path may fall back to this node. A viewport that was named but isn't found
  // gives null, which callers have to check.
  if (Node* v = viewport_.Resolve(node(), viewport_.named())) return v;
  return viewport_.named() ? nullptr : node();
}

void ScrollRect::SetViewport(Node* viewport) {
  viewport_.Set(node(), viewport);
  prevValid_ = false;
}

Scrollbar* ScrollRect::Bar(int axis) {
  BarLink& b = bars_[axis];
  // Bars are optional: with neither a path nor a node set there is nothing to look up.
  if (b.ref.path().empty() && !b.ref.get()) return nullptr;
  return b.ref.ResolveComponent<Scrollbar>(node(), b.ref.named());
}

Scrollbar* ScrollRect::verticalScrollbar() {
  return Bar(1);
}

Scrollbar* ScrollRect::horizontalScrollbar() {
  return Bar(0);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
  // The old bar has to lose its listener first: Listen overwrites the link's only record of it,
  // and the old bar would go on scrolling this view. While disabled nothing is attached; OnEnable
  // does that later.
  Unlisten(1);
  bars_[1].ref.Set(node(), bar ? bar->node() : nullptr);
  if (isActiveAndEnabled()) Listen(1);
  prevValid_ = false;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
  Unlisten(0);
  bars_[0].ref.Set(node(), bar ? bar->node() : nullptr);
  if (isActiveAndEnabled()) Listen(0);
  prevValid_ = false;
}

void ScrollRect::Listen(int axis) {
  Scrollbar* bar = Bar(axis);
  BarLink& b = bars_[axis];
  // Already attached to this bar: a second listener would scroll twice per change, and Unlisten
  // could remove only the later one.
  if (!bar || b.listened == bar) return;
  b.listened = bar;
  // The token lets Unlisten find out whether the bar still exists before it touches the raw
  // pointer. The callback captures `this`, so OnDisable has to detach it.
  b.listenedLife = bar->LifeToken();
  b.listener = bar->onValueChanged.AddListener([this, axis](float v) { SetNormalizedPosition(v, axis); });
}

void ScrollRect::Unlisten(int axis) {
  BarLink& b = bars_[axis];
  if (b.listened && !b.listenedLife.expired()) b.listened->onValueChanged.RemoveListener(b.listener);
  b.listened = nullptr;
  b.listener = 0;
}

// --- geometry --------------------------------------------------------------------------------------

Vec2 ScrollRect::ViewportPoint(Vec2 worldPoint) {
  Node* v = viewport();
  return v ? v->WorldMatrix().Inverse().Apply(worldPoint) : worldPoint;
}

void ScrollRect::UpdateBounds() {
  Node* v = viewport();
  Node* c = content();
  // Without a viewport the earlier bounds stay as they were.
  if (!v) return;
  Rect vr = v->rect();
  view_ = {vr.min(), vr.max()};
  if (!c) {
    contentBounds_ = view_;
    return;
  }
  Vec2 corners[4];
  // All four corners are taken through world space into the viewport's, and their extremes kept,
  // so the result is an axis-aligned box whatever lies between the two nodes.
  c->GetWorldCorners(corners);
  Affine toView = v->WorldMatrix().Inverse();
  Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (Vec2 corner : corners) {
    Vec2 p = toView.Apply(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // A content smaller than the view counts as the view's size, grown around its pivot.
  Vec2 size = hi - lo, centre = (lo + hi) * 0.5f, viewSize = view_.size();
  for (int a = 0; a < 2; ++a) {
    // With a view of 0..400 and content at 300..400 with pivot 1, the excess is 300: the centre
    // goes from 350 to 350 - 300 * 0.5 = 200 and the box becomes 0..400. It then matches the view,
    // so a short list pinned to the top counts as being in place.
    float excess = At(viewSize, a) - At(size, a);
    if (excess > 0) {
      At(centre, a) -= excess * (At(c->pivot(), a) - 0.5f);
      At(size, a) = At(viewSize, a);
    }
  }
  contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  // Answers what must be added, after a trial move by `delta`, to close a gap between the
  // content's edge and the view's. Zero means no gap. With a view of 0..400 and content of
  // 0..1000, a delta of 50 opens a gap at the low end and gives -50. Locked axes stay at zero.
  if (movementType == ScrollMovementType::Unrestricted) return offset;
  Vec2 lo = contentBounds_.min + delta, hi = contentBounds_.max + delta;
  if (horizontal) {
    float maxOffset = view_.max.x - hi.x, minOffset = view_.min.x - lo.x;
    // Since UpdateBounds never leaves the content smaller than the view, a gap can exist at one
    // end only. The 0.001 slack stops rounding errors from waking the spring.
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float maxOffset = view_.max.y - hi.y, minOffset = view_.min.y - lo.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  Node* c = content();
  if (!c) return;
  Vec2 current = c->anchoredPosition();
  // A locked axis keeps its present place, whatever the caller worked out for it.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position == current) return;
  c->SetAnchoredPosition(position);
  // Later steps of the same frame read the cached bounds, so they must follow the move.
  UpdateBounds();
}

Rect ScrollRect::viewBounds() {
  UpdateBounds();
  Vec2 s = view_.size();
  return {view_.min.x, view_.min.y, s.x, s.y};
}

Rect ScrollRect::contentBounds() {
  UpdateBounds();
  Vec2 s = contentBounds_.size();
  return {contentBounds_.min.x, contentBounds_.min.y, s.x, s.y};
}

// --- normalized position ---------------------------------------------------------------------------

float ScrollRect::NormalizedPosition(int axis) {
  UpdateBounds();
  float contentSize = At(contentBounds_.size(), axis), viewSize = At(view_.size(), axis);
  float viewMin = At(view_.min, axis), contentMin = At(contentBounds_.min, axis);
  // With nothing hidden the division below would be by zero or nearly so; the answer is then just
  // one end or the other.
  if (contentSize <= viewSize + 0.001f) return viewMin > contentMin + 0.001f ? 1.f : 0.f;
  // Not clamped: with 600 units hidden and the content pulled 50 past its low end this gives -50 /
  // 600, about -0.08.
  return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  Node* c = content();
  // A NaN or infinity would otherwise end up in the content's position and stay there.
  if (!c || !std::isfinite(value)) return;
  UpdateBounds();
  float hidden = At(contentBounds_.size(), axis) - At(view_.size(), axis);
  // With a view starting at 0 and 600 units hidden, value 0.25 wants the content's low edge at
  // -150 and value 1 at -600. Values outside 0..1 are accepted and lead past the ends, and the
  // axis switches aren't consulted.
  float wantedMin = At(view_.min, axis) - value * hidden;
  Vec2 position = c->anchoredPosition();
  float delta = wantedMin - At(contentBounds_.min, axis);
  if (std::fabs(delta) > 0.01f) {
    At(position, axis) += delta;
    c->SetAnchoredPosition(position);
    // A glide still running would carry the content away from the place just asked for.
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

Vec2 ScrollRect::normalizedPosition() {
  return {NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() {
  return NormalizedPosition(0);
}

void ScrollRect::SetHorizontalNormalizedPosition(float p) {
  SetNormalizedPosition(p, 0);
}

float ScrollRect::verticalNormalizedPosition() {
  return NormalizedPosition(1);
}

void ScrollRect::SetVerticalNormalizedPosition(float p) {
  SetNormalizedPosition(p, 1);
}

// --- pointer ---------------------------------------------------------------------------------------

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content()) return;
  UpdateBounds();
  // From the press, so the content stays under the finger from the first pixel.
  pointerStart_ = ViewportPoint(data.pressPosition);
  // Each drag event is worked out from these two starting points, not from the event before, so
  // corrections at the ends don't add up and the content meets the pointer again on the way back.
  contentStart_ = content()->anchoredPosition();
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled()) return;
  Node* c = content();
  if (!c) return;
  data.used = true;
  UpdateBounds();
  Vec2 pointerDelta = ViewportPoint(data.position) - pointerStart_;
  Vec2 position = contentStart_ + pointerDelta;
  // Position plus offset lies exactly at the end. Elastic then gives part of the excess back:
  // pulled 100 too far in a view of 400, the offset is -100 and the content rests about 48 past
  // the end. Unrestricted gets a zero offset and follows freely.
  Vec2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType == ScrollMovementType::Elastic) {
    // Past an end it follows with growing resistance.
    for (int a = 0; a < 2; ++a)
      if (At(offset, a) != 0) At(position, a) -= RubberDelta(At(offset, a), At(view_.size(), a));
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  Node* c = content();
  if (!c) return;
  data.used = true;
  UpdateBounds();
  Vec2 delta;
  // One notch moves one axis, and vertical wins when both are enabled.
  if (vertical)
    delta.y = -data.scrollDelta;  // a notch up brings the content down: what is above shows
  else if (horizontal)
    delta.x = data.scrollDelta;  // likewise the left part
  Vec2 position = c->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is held at the ends here. Elastic may pass them and is pulled back by LateUpdate,
  // three times slower in a frame with scrolling_ set.
  if (movementType == ScrollMovementType::Clamped)
    position += CalculateOffset(position - c->anchoredPosition());
  scrolling_ = true;
  SetContentAnchoredPosition(position);
}

// --- frame -----------------------------------------------------------------------------------------

void ScrollRect::Awake() {
  content();  // a missing content is a load error
  viewport();
  Bar(0);
  Bar(1);
}

void ScrollRect::OnEnable() {
  Listen(0);
  Listen(1);
  // Forces bar updates and one notification in the first LateUpdate, even if nothing has moved
  // since the view was last enabled.
  prevValid_ = false;
  dragging_ = false;
  wasPointerDown_ = false;
}

void ScrollRect::OnDisable() {
  Unlisten(0);
  Unlisten(1);
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  Node* c = content();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();

  // A press inside the view catches a gliding list.
  if (Engine* e = Engine::Current()) {
    bool down = e->input().pointerDown();
    // Only the frame in which the pointer goes down counts; a pointer merely held down doesn't
    // keep stopping the content.
    if (down && !wasPointerDown_ && !dragging_) {
      Node* v = viewport();
      if (v && v->ContainsWorldPoint(e->input().pointerPosition())) velocity_ = {};
    }
    wasPointerDown_ = down;
  }

  UpdateBounds();
  Vec2 offset = CalculateOffset({});
  // During a drag OnDrag alone places the content; the spring would fight the pointer.
  if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      float& speed = At(velocity_, a);
      // The spring works with inertia off too, and shares velocity_ with the glide, so a fast
      // release runs into it smoothly.
      if (movementType == ScrollMovementType::Elastic && At(offset, a) != 0) {
        // Spring back inside the ends.
        float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
        At(position, a) = SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, smoothTime, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 is 135 after one second, however many frames that took.
        speed *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(position, a) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == ScrollMovementType::Clamped) {
      Vec2 clampOffset = CalculateOffset(position - c->anchoredPosition());
      position += clampOffset;
      // Stopped by an end: no speed left against it.
      for (int a = 0; a < 2; ++a)
        if (At(clampOffset, a) != 0) At(velocity_, a) = 0;
    }
    SetContentAnchoredPosition(position);
    // SetContentAnchoredPosition held this axis still, so any speed left on it is meaningless.
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
  }

  if (dragging_ && inertia && dt > 0) {
    // Needs last frame's position, so it must come before UpdatePrevData. The blend evens out
    // jerky input: at 60 frames per second each frame counts for about a sixth, and a pointer held
    // still lets the speed fade before release.
    Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
    velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.f, dt * 10));
  }

  if (!prevValid_ || view_ != prevView_ || contentBounds_ != prevContent_ ||
      c->anchoredPosition() != prevPosition_) {
    UpdateScrollbars(offset);
    // Stored before the listeners run, so if one of them moves or resizes the content, the next
    // frame sees the difference and reports it.
    UpdatePrevData();
    onValueChanged.Invoke(normalizedPosition());
  }
  UpdateScrollbarVisibility();
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  Node* c = content();
  prevPosition_ = c ? c->anchoredPosition() : Vec2{};
  prevView_ = view_;
  prevContent_ = contentBounds_;
  prevValid_ = true;
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = Bar(a);
    if (!bar) continue;
    float contentSize = At(contentBounds_.size(), a);
    float viewSize = At(view_.size(), a);
    // For a view of 400 and content of 1000 the handle takes 0.4 of the bar; stretched 50 past an
    // end, 0.35.
    float size =
        contentSize > 0 ? std::clamp((viewSize - std::fabs(At(offset, a))) / contentSize, 0.f, 1.f) : 1.f;
    bar->SetSize(size);
    // A notifying call would come back through the listener with the value cut to 0..1, snapping
    // over-stretched content to its end and clearing its speed.
    bar->SetValueWithoutNotify(NormalizedPosition(a));
  }
}

void ScrollRect::UpdateScrollbarVisibility() {
  ScrollbarVisibility modes[2] = {horizontalScrollbarVisibility, verticalScrollbarVisibility};
  for (int a = 0; a < 2; ++a) {
    // A Permanent bar's active flag is never touched, so other code may control it.
    if (modes[a] != ScrollbarVisibility::AutoHide) continue;
    Scrollbar* bar = Bar(a);
    if (!bar) continue;
    bool needed = At(contentBounds_.size(), a) > At(view_.size(), a) + 0.01f;
    if (bar->node()->activeSelf() != needed) bar->node()->SetActive(needed);
  }
}

}  // namespace engine
