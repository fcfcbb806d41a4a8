/*
 * Moves actions from worker threads to the thread that calls Drain. One mutex guards the queue,
 * the wake signal and the closed flag, and Post, Drain and Close do as little as possible while
 * holding it.
 */
#include "net/action_inbox.hpp"

namespace net {

bool ActionInbox::Post(std::function<void()> action) {
  std::shared_ptr<engine::WakeSignal> wake;
  {
    std::lock_guard lock(mutex_);
    // Empty functions are refused here so that Drain can call each entry unchecked.
    if (closed_ || !action) return false;
    queue_.push_back(std::move(action));
    wake = wake_;
  }
  // Notified after the lock is released, from a copy of the pointer, so a woken thread can drain
  // at once.
  if (wake) wake->Notify();
  return true;
}

void ActionInbox::SetWakeSignal(std::shared_ptr<engine::WakeSignal> signal) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(signal);
}

void ActionInbox::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue in one step, and an action may itself call Post without deadlock.
    batch.swap(queue_);
  }
  for (auto& action : batch) action();
}

void ActionInbox::Close() {
  // Declared before the lock so that it is destroyed after it: the dropped actions and what they
  // captured are freed with the mutex released.
  std::vector<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(queue_);
}

bool ActionInbox::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace net
