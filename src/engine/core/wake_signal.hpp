#pragma once
// How work arriving from other threads wakes a frame loop that sleeps while nothing moves. The loop that
// sleeps sets the handler (pushing a wake-up event into its own event queue, say); queues that other
// threads fill call Notify after they queued something. Held by shared pointer so a worker that notifies
// after the loop is gone reaches an object that is still there (and a handler that is cleared).
#include <functional>
#include <mutex>

namespace engine {

class WakeSignal {
 public:
  // Main thread. An empty handler makes Notify do nothing.
  void SetHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  // Any thread. The handler runs on the calling thread, with no lock held.
  void Notify() const {
    std::function<void()> handler;
    {
      std::lock_guard lock(mutex_);
      handler = handler_;
    }
    if (handler) handler();
  }

 private:
  mutable std::mutex mutex_;
  std::function<void()> handler_;
};

}  // namespace engine
