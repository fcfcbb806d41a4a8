#pragma once
// Frame-stepped tasks as C++20 coroutines. A task is started on a host component, runs its first step
// at once and is then resumed by the frame loop when what it awaits has happened:
//   co_await WaitForSeconds{1.5f};   game time (scaled), resumes on a later frame
//   co_await WaitForSecondsRealtime{1.5f};
//   co_await NextFrame{};            the next frame's task phase
//   co_await EndOfFrame{};           after this frame has been rendered
//   co_await WaitUntil{[&] { return ready; }};
//   co_await otherHandle;            until another task has ended
//   co_await SubTask();              starts a nested task on the same host and waits for it
// A task ends when its body returns, when it is stopped, or when its host is destroyed or deactivated;
// its frame is then destroyed without resuming, so a task never runs on a dead object. A task owns the
// nested task it awaits (which may hold references into its frame): stopping it stops the nested one
// first, innermost first, and a frame is only destroyed once no task it owns is still running.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class TaskScheduler;

namespace detail {
enum class WaitKind { None, Seconds, RealSeconds, Frame, EndOfFrame, Until, Task };
struct TaskState;
}  // namespace detail

class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<detail::TaskState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  void Stop() const;
  explicit operator bool() const { return IsRunning(); }
  const std::shared_ptr<detail::TaskState>& state() const { return state_; }

 private:
  std::shared_ptr<detail::TaskState> state_;
};

class Task {
 public:
  struct promise_type {
    detail::TaskState* state = nullptr;  // set when the task is started
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Task() = default;
  explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

  // co_await SubTask(): runs the nested task on the awaiting task's host.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<promise_type> awaiting);
  void await_resume() const noexcept {}

 private:
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct TaskState {
  std::coroutine_handle<Task::promise_type> handle;
  std::weak_ptr<void> hostLife;
  Component* host = nullptr;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;      // game or real time
  long long waitFrame = 0;  // the frame the wait was set on
  std::function<bool()> until;
  std::shared_ptr<TaskState> waitFor;
  std::shared_ptr<TaskState> nested;  // the nested task this one awaits and owns
  bool running = false;               // inside resume
  bool done = false;
  bool cancelled = false;
};

// Base of the awaitables: they record the wait in the running task's state.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
void SetWait(std::coroutine_handle<Task::promise_type> h, WaitKind kind, double seconds,
             std::function<bool()> until, std::shared_ptr<TaskState> other);
}  // namespace detail

struct WaitForSeconds : detail::WaitBase {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::Seconds, seconds, {}, {});
  }
};
struct WaitForSecondsRealtime : detail::WaitBase {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::RealSeconds, seconds, {}, {});
  }
};
struct NextFrame : detail::WaitBase {
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::Frame, 0, {}, {});
  }
};
struct EndOfFrame : detail::WaitBase {
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::EndOfFrame, 0, {}, {});
  }
};
struct WaitUntil : detail::WaitBase {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition && condition(); }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::Until, 0, condition, {});
  }
};
struct TaskAwaiter : detail::WaitBase {
  std::shared_ptr<detail::TaskState> other;
  bool await_ready() const noexcept { return !other || other->done; }
  void await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    detail::SetWait(h, detail::WaitKind::Task, 0, {}, other);
  }
};
inline TaskAwaiter operator co_await(const TaskHandle& h) {
  return TaskAwaiter{{}, h.state()};
}

// Owned by the engine; resumes the tasks in the frame loop.
class TaskScheduler {
 public:
  ~TaskScheduler();
  TaskHandle Start(Component* host, Task task);
  // Task phase: resumes every task whose wait is over (tasks started during the phase wait a frame).
  void Tick();
  // End of frame: resumes the tasks waiting for it.
  void TickEndOfFrame();
  void StopHost(const Component* host);
  void Stop(const std::shared_ptr<detail::TaskState>& state);
  size_t RunningCount() const;
  // Seconds until the first task is due (at most `limit`): 0 when one waits for the next frame, the
  // clock for those waiting on game time (scaled by timeScale) or real time; waits on a condition or
  // on another task add nothing.
  double IdleTime(double gameTime, double realTime, float timeScale, double limit) const;
  void Clear();

  // Resumes one task now (its first step, or a nested task's first step).
  void Resume(const std::shared_ptr<detail::TaskState>& state);

 private:
  // Destroys a stopped task's frame unless it, or a task it owns, is inside resume (then later).
  static bool TryFinish(detail::TaskState& state);
  static bool Busy(const detail::TaskState& state);
  void Sweep();
  std::vector<std::shared_ptr<detail::TaskState>> tasks_;
};

}  // namespace engine
