#pragma once
// A locked queue of actions that any thread fills and the main thread drains. Worker threads hold it by
// shared pointer, never a pointer to a main-thread object: once it is closed (its owner is gone), what
// they post is dropped.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/wake_signal.hpp"

namespace net {

class ActionInbox {
 public:
  // Any thread. False, and the action dropped, once the inbox is closed. A posted action notifies the
  // wake signal, so a frame loop sleeping on a still screen runs the frame that drains it.
  bool Post(std::function<void()> action);
  // Main thread, before or while workers post.
  void SetWakeSignal(std::shared_ptr<engine::WakeSignal> signal);
  // Main thread: runs, in order, what was posted before the call; actions posted meanwhile wait for the
  // next drain. No lock is held while an action runs.
  void Drain();
  // Drops what is waiting and refuses everything from now on.
  void Close();
  bool closed() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::shared_ptr<engine::WakeSignal> wake_;
  bool closed_ = false;
};

}  // namespace net
