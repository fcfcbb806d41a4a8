#pragma once
// The hand-over from worker threads to the main thread: a component on the persistent root that drains
// its inbox once a frame (in its Update). Create it on the main thread (Instance()) before any request
// goes out; senders take Inbox() on the main thread and post into it from their workers, so a reply
// that arrives after the dispatcher is gone is dropped instead of touching freed objects.
//
// The red-packet transport uses korvex::MainThreadDispatcher, the game-server client the identical
// KorvexGames::Thread::MainThreadDispatcher; each has its own queue.
#include <functional>
#include <memory>

#include "engine/core/engine.hpp"
#include "net/action_inbox.hpp"
#include "util/singleton_component.hpp"

namespace net {

template <class Self>
class BasicMainThreadDispatcher : public korvex::SingletonComponent<Self> {
 public:
  BasicMainThreadDispatcher() = default;
  BasicMainThreadDispatcher(const BasicMainThreadDispatcher&) : korvex::SingletonComponent<Self>() {}

  // Main thread: queues the action on the live dispatcher (made now if needed); it runs in the next
  // drain. False when there is no running game to host one.
  static bool Enqueue(std::function<void()> action) {
    Self* self = Self::Instance();
    return self && self->inbox_->Post(std::move(action));
  }
  // The queue that worker threads post into.
  std::shared_ptr<ActionInbox> Inbox() const { return inbox_; }

  void Awake() override {
    korvex::SingletonComponent<Self>::Awake();
    // A reply that arrives while the window sleeps on a still screen wakes it.
    if (auto* engine = engine::Engine::Current()) inbox_->SetWakeSignal(engine->wakeSignal());
  }
  void Update() override { inbox_->Drain(); }
  void OnDestroy() override {
    korvex::SingletonComponent<Self>::OnDestroy();
    inbox_->Close();
  }

 private:
  std::shared_ptr<ActionInbox> inbox_ = std::make_shared<ActionInbox>();
};

}  // namespace net

namespace korvex {
class MainThreadDispatcher : public net::BasicMainThreadDispatcher<MainThreadDispatcher> {};
}  // namespace korvex

namespace KorvexGames::Thread {
class MainThreadDispatcher : public net::BasicMainThreadDispatcher<MainThreadDispatcher> {};
}  // namespace KorvexGames::Thread
