#pragma once
// One recycled row of a UIScrollControl: the row object, its rectangle and the fill action that writes
// an entry into it. The row object is owned by the scroll view's content panel.
#include <functional>

namespace engine {
class Node;
}

class ScrollChild {
 public:
  using RefreshAction = std::function<void(int index, engine::Node* row)>;

  ScrollChild(engine::Node* row, RefreshAction action)
      : go(row), refresh_callBack(std::move(action)), rect_tr(row) {}

  // Writes entry `index` into the row (nothing once the action is dropped).
  void Refresh(int index);

  engine::Node* go = nullptr;
  RefreshAction refresh_callBack;
  engine::Node* rect_tr = nullptr;
};
