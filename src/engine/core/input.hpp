#pragma once
// Pointer input: mouse and touch become pointer events in canvas units. A press hit-tests the top-most
// live raycast target; the event goes to the first node upwards from it whose components answer it.
// Moving further than the drag threshold turns the press into a drag (and it is no longer a click).
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/live_ptr.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Node;
class Component;

struct PointerEventData {
  Vec2 position;       // canvas units, y up
  Vec2 delta;          // since the last event
  Vec2 pressPosition;  // where the press began
  float scrollDelta = 0;
  int pointerId = 0;
  Node* hitNode = nullptr;    // the raycast target under the pointer
  Node* pressNode = nullptr;  // the node that took the press
  bool dragging = false;
  bool used = false;  // a handler may mark it so parents do not react
};

enum class PointerEventType { Down, Move, Up, Scroll };

struct PointerEvent {
  PointerEventType type = PointerEventType::Down;
  Vec2 position;
  float scroll = 0;
  int pointerId = 0;
};

class Input {
 public:
  static constexpr float kDragThreshold = 10.f;

  void Post(const PointerEvent& e) { queue_.push_back(e); }
  bool HasPending() const { return !queue_.empty(); }
  // Input phase: hit tests and dispatches every queued event in order.
  void Process(const std::vector<Node*>& roots);
  // The top-most live raycast target at a point, or null.
  static Node* HitTest(const std::vector<Node*>& roots, Vec2 point);
  bool pointerDown() const { return press_.active; }
  Vec2 pointerPosition() const { return lastPosition_; }
  void Reset();

 private:
  // The nodes of a press may be freed before it ends: they read as null then.
  struct Press {
    bool active = false;
    LivePtr<Node> downNode;   // answered OnPointerDown
    LivePtr<Node> clickNode;  // would receive the click
    LivePtr<Node> dragNode;   // answered the drag
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;
    bool eligibleForClick = false;
  };
  void Dispatch(const std::vector<Node*>& roots, const PointerEvent& e);
  std::deque<PointerEvent> queue_;
  Press press_;
  Vec2 lastPosition_;
};

}  // namespace engine
