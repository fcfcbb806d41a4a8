/*
 * Runs coroutines in steps. Start takes the frame out of a Task, lists a shared state for it and
 * resumes it at once; each co_await that suspends records its wait in that state through SetWait,
 * and Tick or TickEndOfFrame resumes the task when the wait is over. Stopping first marks a task
 * and its nested chain as cancelled, then destroys their frames, which is put off while one of
 * them is inside resume. Ended states stay listed until Sweep.
 */
#include "engine/core/task.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {

bool TaskHandle::IsRunning() const {
  return state_ && !state_->done && !state_->cancelled;
}

void TaskHandle::Stop() const {
  if (!state_) return;
  if (Engine* e = Engine::Current()) {
    e->tasks().Stop(state_);
  } else {
    // Without an engine there is no scheduler to reach, so only the flag is set and the frame is
    // left alone.
    state_->cancelled = true;
  }
}

// The exception goes no further than the log: the coroutine moves on to its final suspend and
// counts as done, so a parent awaiting it carries on.
void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("task failed: ") + e.what());
  } catch (...) {
    Log::Error("task failed with an unknown exception");
  }
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

// Returning false resumes the awaiting task at once; returning true leaves it suspended.
bool Task::await_suspend(std::coroutine_handle<promise_type> awaiting) {
  detail::TaskState* parent = awaiting.promise().state;
  Engine* e = Engine::Current();
  if (!parent || !e || !parent->host) {
    Log::Error("a nested task was awaited outside a running task; it is skipped");
    return false;
  }
  TaskHandle child = e->tasks().Start(parent->host, std::move(*this));
  // During the child's first step nested is not yet set, so a Stop of the parent marks the parent
  // alone. Linking the child before the test below lets the Stop at the end of Resume reach both.
  if (child.state()) parent->nested = child.state();  // the parent owns it from now on
  // Stopped during the child's first step: suspend, so that the scheduler ends both.
  if (parent->cancelled) return true;
  if (!child.IsRunning()) {
    parent->nested.reset();
    return false;  // finished in its first step: carry on at once
  }
  detail::SetWait(awaiting, detail::WaitKind::Task, 0, {}, child.state());
  return true;
}

namespace detail {
void SetWait(std::coroutine_handle<Task::promise_type> h, WaitKind kind, double seconds,
             std::function<bool()> until, std::shared_ptr<TaskState> other) {
  TaskState* s = h.promise().state;
  if (!s) {
    Log::Error("a task awaited before it was started");
    return;
  }
  Engine* e = Engine::Current();
  s->wait = kind;
  // Tick compares this with the current frame, so even a wait of 0 seconds lasts until a later
  // frame.
  s->waitFrame = e ? e->frameCount() : 0;
  // At game time 10, a wait of 1.5 seconds is due at 11.5.
  if (kind == WaitKind::Seconds) s->resumeAt = (e ? e->time() : 0) + seconds;
  if (kind == WaitKind::RealSeconds) s->resumeAt = (e ? e->realtimeSinceStartup() : 0) + seconds;
  s->until = std::move(until);
  s->waitFor = std::move(other);
}
}  // namespace detail

TaskScheduler::~TaskScheduler() {
  Clear();
}

TaskHandle TaskScheduler::Start(Component* host, Task task) {
  // Ownership of the frame moves to the state; otherwise the Task's destructor would destroy it on
  // return.
  auto handle = task.Release();
  if (!handle) return {};
  auto state = std::make_shared<detail::TaskState>();
  state->handle = handle;
  state->host = host;
  if (host) state->hostLife = host->LifeToken();
  handle.promise().state = state.get();
  // Listed before its first step, so that a StopHost called from inside that step finds it.
  tasks_.push_back(state);
  Resume(state);
  return TaskHandle(state);
}

void TaskScheduler::Resume(const std::shared_ptr<detail::TaskState>& state) {
  if (state->done || state->cancelled || !state->handle || state->running) return;
  // The old wait is cleared before resuming, because the step records its next one while it runs.
  state->wait = detail::WaitKind::None;
  state->waitFor.reset();
  state->nested.reset();  // the nested task it waited for has ended
  state->until = nullptr;
  // While this is set, Stop can only mark the task: destroying a frame that is executing would be
  // undefined behaviour.
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (state->handle.done()) {
    state->done = true;
    state->handle.destroy();
    state->handle = {};
  } else if (state->cancelled) {
    Stop(state);  // stopped from inside, or from a nested task's first step: it goes with what it owns
  }
}

// The whole chain counts: a nested task may stop its parent from its own step, when the parent is
// suspended but the nested frame still runs.
bool TaskScheduler::Busy(const detail::TaskState& s) {
  for (const detail::TaskState* t = &s; t; t = t->nested.get())
    if (t->running) return true;
  return false;
}

bool TaskScheduler::TryFinish(detail::TaskState& s) {
  if (s.done) return true;
  if (Busy(s)) return false;
  // The innermost frame first: a nested task's destructors may still use its parent's frame.
  if (s.nested) {
    auto nested = std::move(s.nested);
    TryFinish(*nested);
  }
  // Marked done and detached before the frame goes, so a destructor that stops this task again
  // returns early instead of destroying it twice.
  s.done = true;
  if (auto h = s.handle) {
    s.handle = {};
    h.destroy();
  }
  return true;
}

void TaskScheduler::Tick() {
  Engine* e = Engine::Current();
  long long frame = e ? e->frameCount() : 0;
  double now = e ? e->time() : 0;
  double real = e ? e->realtimeSinceStartup() : 0;
  // The copied pointers also keep the loop valid when a step adds to tasks_.
  auto list = tasks_;  // tasks started while resuming wait for the next frame
  for (auto& s : list) {
    if (s->done) continue;
    if (s->cancelled || (s->host && s->hostLife.expired())) {
      Stop(s);  // also ends a stopped task that had to wait for a nested one to leave its step
      continue;
    }
    bool ready = false;
    switch (s->wait) {
      case detail::WaitKind::None:
        ready = true;
        break;
      case detail::WaitKind::Seconds:
        ready = frame > s->waitFrame && now >= s->resumeAt;
        break;
      case detail::WaitKind::RealSeconds:
        ready = frame > s->waitFrame && real >= s->resumeAt;
        break;
      case detail::WaitKind::Frame:
        ready = frame > s->waitFrame;
        break;
      // Left to TickEndOfFrame.
      case detail::WaitKind::EndOfFrame:
        break;
      case detail::WaitKind::Until:
        ready = frame > s->waitFrame && (!s->until || s->until());
        break;
      case detail::WaitKind::Task:
        // No frame test here: a task listed after the one it awaits can resume in the same pass. A
        // parent is listed before its nested task, so it resumes on the next Tick.
        ready = !s->waitFor || s->waitFor->done || s->waitFor->cancelled;
        break;
    }
    if (ready) Resume(s);
  }
  Sweep();
}

void TaskScheduler::TickEndOfFrame() {
  auto list = tasks_;
  for (auto& s : list) {
    // Cancelled tasks are passed over here and ended by the next Tick.
    if (s->done || s->cancelled || s->wait != detail::WaitKind::EndOfFrame) continue;
    if (s->host && s->hostLife.expired()) {
      Stop(s);
      continue;
    }
    Resume(s);
  }
  Sweep();
}

void TaskScheduler::Stop(const std::shared_ptr<detail::TaskState>& s) {
  if (!s || s->done) return;
  // The whole chain is marked first, so that if TryFinish has to refuse, no task in it is resumed
  // again before a later Stop ends it.
  for (detail::TaskState* t = s.get(); t; t = t->nested.get()) t->cancelled = true;
  TryFinish(*s);
}

void TaskScheduler::StopHost(const Component* host) {
  // By index and by value: stopping a task runs its frame's destructors, which may start new tasks.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    // New tasks are appended and the size is read again each turn, so those started on this host
    // meanwhile are stopped too.
    std::shared_ptr<detail::TaskState> s = tasks_[i];
    if (s->host == host && !s->done) Stop(s);
  }
}

void TaskScheduler::Sweep() {
  std::erase_if(tasks_, [](const std::shared_ptr<detail::TaskState>& s) { return s->done && !s->running; });
}

size_t TaskScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& s : tasks_)
    if (!s->done && !s->cancelled) ++n;
  return n;
}

double TaskScheduler::IdleTime(double gameTime, double realTime, float timeScale, double limit) const {
  double wait = limit;
  for (auto& s : tasks_) {
    if (s->done || s->cancelled) continue;
    switch (s->wait) {
      case detail::WaitKind::None:
      case detail::WaitKind::Frame:
      case detail::WaitKind::EndOfFrame:
        return 0;
      case detail::WaitKind::Seconds:
        // Converts game time to real time: 2 game seconds left at timeScale 0.5 are 4 real
        // seconds. At scale 0 game time stands still, so the task sets no bound.
        if (timeScale > 0) wait = std::min(wait, (s->resumeAt - gameTime) / timeScale);
        break;
      case detail::WaitKind::RealSeconds:
        wait = std::min(wait, s->resumeAt - realTime);
        break;
      case detail::WaitKind::Until:
      case detail::WaitKind::Task:
        break;
    }
  }
  // An overdue task gives a negative wait, which becomes 0.
  return std::max(wait, 0.0);
}

void TaskScheduler::Clear() {
  // Frames are destroyed from a separate list, since their destructors may start tasks and so
  // change tasks_.
  auto list = std::move(tasks_);
  tasks_.clear();
  for (auto& s : list) {
    for (detail::TaskState* t = s.get(); t; t = t->nested.get()) t->cancelled = true;
    TryFinish(*s);
  }
}

}  // namespace engine
