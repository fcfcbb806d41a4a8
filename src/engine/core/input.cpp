/*
 * Turns queued pointer events into component callbacks. Process takes events in posting order and
 * gives each to Dispatch, which hit-tests the node trees, climbs from the hit node to one whose
 * components answer the event, and calls those components. A Down records the chosen nodes in
 * press_; Move and Up work from that record and do nothing without an active press, while Scroll
 * picks its node afresh.
 */
#include "engine/core/input.hpp"

#include "engine/core/component.hpp"
#include "engine/core/node.hpp"

namespace engine {
namespace {

// Visits parents before children and lets a later match overwrite `hit`, so a child beats its
// parent and a later sibling beats an earlier one.
void HitVisit(Node* node, Vec2 point, Node*& hit) {
  if (!node->isLive()) return;
  bool childrenVisible = true;
  for (auto& c : node->components()) {
    if (!c->enabled() || c->isDestroyed()) continue;
    if (c->IsRaycastTarget() && node->ContainsWorldPoint(point)) hit = node;
    // A refusal hides only the children: the node itself can still be hit.
    if (!c->RaycastFilterChildren(point)) childrenVisible = false;
  }
  if (!childrenVisible) return;
  for (size_t i = 0; i < node->childCount(); ++i) HitVisit(node->child(i), point, hit);
}

// The first node from `from` upwards with a live component answering `kind`.
Node* FindHandler(Node* from, unsigned kind) {
  for (Node* n = from; n; n = n->parent()) {
    if (!n->isLive()) continue;
    for (auto& c : n->components())
      if (c->enabled() && !c->isDestroyed() && (c->PointerHandlers() & kind)) return n;
  }
  return nullptr;
}

template <class Fn>
void Send(Node* node, unsigned kind, Fn fn) {
  if (!node) return;
  // Components may be added while handling: walk by index over the ones present now.
  size_t count = node->components().size();
  // The second bound covers a handler that shrinks the list; fetching the component by index each
  // time covers one that makes the vector reallocate.
  for (size_t i = 0; i < count && i < node->components().size(); ++i) {
    Component* c = node->components()[i].get();
    if (c->enabled() && !c->isDestroyed() && (c->PointerHandlers() & kind)) fn(*c);
  }
}

}  // namespace

Node* Input::HitTest(const std::vector<Node*>& roots, Vec2 point) {
  Node* hit = nullptr;
  for (Node* root : roots) HitVisit(root, point, hit);
  return hit;
}

// Forgets the press without sending OnPointerUp or OnEndDrag.
void Input::Reset() {
  queue_.clear();
  press_ = {};
}

void Input::Process(const std::vector<Node*>& roots) {
  while (!queue_.empty()) {
    // Copied and popped before the dispatch, so a handler may post to the queue or clear it; what
    // it posts is handled in this same loop.
    PointerEvent e = queue_.front();
    queue_.pop_front();
    Dispatch(roots, e);
  }
}

void Input::Dispatch(const std::vector<Node*>& roots, const PointerEvent& e) {
  PointerEventData data;
  data.position = e.position;
  data.delta = e.position - lastPosition_;
  data.pointerId = e.pointerId;
  lastPosition_ = e.position;

  switch (e.type) {
    case PointerEventType::Down: {
      Node* hit = HitTest(roots, e.position);
      press_ = {};
      press_.active = true;
      press_.pressPosition = press_.lastPosition = e.position;
      press_.eligibleForClick = true;
      data.hitNode = hit;
      data.pressPosition = e.position;
      // The three lookups are separate, so a button inside a draggable list can take the click
      // while the list takes the drag.
      press_.downNode = FindHandler(hit, kPointerDown | kPointerUp);
      press_.clickNode = FindHandler(hit, kPointerClick);
      press_.dragNode = FindHandler(hit, kPointerDrag);
      data.pressNode = press_.downNode.get();
      Send(press_.downNode.get(), kPointerDown, [&](Component& c) { c.OnPointerDown(data); });
      break;
    }
    case PointerEventType::Move: {
      if (!press_.active) break;
      data.pressPosition = press_.pressPosition;
      // Measured from the press's own last position: a Scroll in between moves lastPosition_ but
      // must not shorten the drag's delta.
      data.delta = e.position - press_.lastPosition;
      press_.lastPosition = e.position;
      Node* drag = press_.dragNode.get();
      data.pressNode = press_.downNode.get();
      // The distance is from the press point, not summed: (0, 0) to (6, 8) is exactly 10 and
      // starts the drag. Without a drag node the press stays eligible for a click.
      if (!press_.dragging && drag && Vec2::Distance(e.position, press_.pressPosition) >= kDragThreshold) {
        press_.dragging = true;
        press_.eligibleForClick = false;
        data.dragging = true;
        Send(drag, kPointerDrag, [&](Component& c) { c.OnBeginDrag(data); });
      }
      if (press_.dragging && drag) {
        data.dragging = true;
        Send(drag, kPointerDrag, [&](Component& c) { c.OnDrag(data); });
      }
      break;
    }
    case PointerEventType::Up: {
      if (!press_.active) break;
      data.pressPosition = press_.pressPosition;
      data.delta = e.position - press_.lastPosition;
      Node* down = press_.downNode.get();
      Node* drag = press_.dragNode.get();
      Node* click = press_.clickNode.get();
      data.pressNode = down;
      data.hitNode = HitTest(roots, e.position);
      Send(down, kPointerUp, [&](Component& c) { c.OnPointerUp(data); });
      if (press_.dragging && drag) {
        data.dragging = true;
        Send(drag, kPointerDrag, [&](Component& c) { c.OnEndDrag(data); });
      }
      // Compares handlers rather than hit nodes, so releasing over another child of the same
      // button still clicks it.
      if (press_.eligibleForClick && click && FindHandler(data.hitNode, kPointerClick) == click)
        Send(click, kPointerClick, [&](Component& c) { c.OnPointerClick(data); });
      press_ = {};
      break;
    }
    case PointerEventType::Scroll: {
      Node* hit = HitTest(roots, e.position);
      data.hitNode = hit;
      data.scrollDelta = e.scroll;
      Send(FindHandler(hit, kPointerScroll), kPointerScroll, [&](Component& c) { c.OnScroll(data); });
      break;
    }
  }
}

}  // namespace engine
