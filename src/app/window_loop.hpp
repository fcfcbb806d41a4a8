#pragma once
// The window's frame loop: events, one engine step, then the wait before the next frame. While something
// moves it runs at the engine's target frame rate; once a frame changed nothing on screen and the engine
// has nothing due (no input, no posted work, no playing tween, no task waiting a frame), it sleeps in the
// event queue until input arrives, another thread hands work over (the engine's wake signal pushes an
// event), or the next timed task is due - and at least every idleTick seconds, for what counts down on
// the clock in an Update.
#include <chrono>
#include <functional>

namespace engine {
class Engine;
class WindowRenderer;
}  // namespace engine

namespace app {

class WindowInput;

class WindowLoop {
 public:
  WindowLoop(engine::Engine& engine, engine::WindowRenderer& renderer, WindowInput& input);
  ~WindowLoop();
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;

  // One pass: the wait after the last frame (none before the first), the pending events, a frame.
  void RunOnce();
  // Until the window is closed, or `stop` says so (checked after each pass).
  void Run(const std::function<bool()>& stop = {});

  double idleTick = 0.25;
  long long frames() const { return frames_; }
  long long sleeps() const { return sleeps_; }

 private:
  void Wait();
  using Clock = std::chrono::steady_clock;
  engine::Engine& engine_;
  engine::WindowRenderer& renderer_;
  WindowInput& input_;
  Clock::time_point last_;
  float slept_ = 0;
  long long frames_ = 0, sleeps_ = 0;
};

}  // namespace app
