#pragma once
// A multicast callback: listeners are added in order, each gets an id back, and the id removes it again
// (a std::function cannot be compared, so the id is what makes a listener identifiable).
//
//   int id = coins.Subscribe([](int balance) { ... });
//   coins.Unsubscribe(id);
//
// Invoke calls the listeners present when it starts, in the order they were added; a listener removed
// by an earlier one during the same call is skipped, one added during the call waits for the next.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class DelegateList {
 public:
  using Callback = std::function<void(Args...)>;

  // An empty callback is not added and gives 0.
  int Add(Callback callback) {
    if (!callback) return 0;
    int id = nextId_++;
    entries_.push_back({id, std::move(callback)});
    return id;
  }
  // False when the id is not (or no longer) in the list.
  bool Remove(int id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  bool Contains(int id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void Invoke(Args... args) const {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
      if (Contains(e.id)) e.callback(args...);
  }

 private:
  struct Entry {
    int id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};
