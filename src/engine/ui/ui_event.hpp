#pragma once
// A list of listeners a control calls when something happens (a click, a new value):
//
//   int id = button->onClick.AddListener([] { OpenShop(); });
//   button->onClick.RemoveListener(id);
//
// Listeners may add or remove listeners (themselves included) while being called: a listener removed
// during a call is not called afterwards, one added during a call is first called next time. A copy of a
// control starts without listeners (they belong to whoever wired the original), so a copy of an event is
// empty.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) {
    RemoveAllListeners();
    return *this;
  }

  // Returns an id for RemoveListener (ids start at 1; 0 is never used). An empty function is refused (0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    auto entry = std::make_shared<Entry>(Entry{nextId_++, std::move(listener), true});
    entries_.push_back(entry);
    return entry->id;
  }
  // False when no listener has that id.
  bool RemoveListener(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        (*it)->alive = false;
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }
  size_t listenerCount() const { return entries_.size(); }

  // Calls the listeners in the order they were added.
  void Invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e->alive) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextId_ = 1;
};

}  // namespace engine
