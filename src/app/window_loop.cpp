#include "app/window_loop.hpp"

#include <SDL.h>

#include <algorithm>

#include "app/window_input.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/window_renderer.hpp"

namespace app {

WindowLoop::WindowLoop(engine::Engine& engine, engine::WindowRenderer& renderer, WindowInput& input)
    : engine_(engine), renderer_(renderer), input_(input), last_(Clock::now()) {
  // Work handed over by other threads (network replies) wakes the loop from its sleep.
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent != static_cast<Uint32>(-1))
    engine_.wakeSignal()->SetHandler([wakeEvent] {
      SDL_Event e{};
      e.type = wakeEvent;
      SDL_PushEvent(&e);
    });
}

WindowLoop::~WindowLoop() {
  engine_.wakeSignal()->SetHandler({});
}

void WindowLoop::RunOnce() {
  if (frames_ > 0) Wait();
  input_.PollEvents();
  if (input_.TakeExposed()) renderer_.Repaint();
  auto now = Clock::now();
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  // A long stall (the window dragged) is not replayed as one jump; a sleep on a still screen is real time.
  engine_.Step(std::min(dt, 0.1f + slept_));
  ++frames_;
  slept_ = 0;
}

void WindowLoop::Wait() {
  // A still picture and nothing due: sleep until input, work from another thread, or the next timer.
  if (renderer_.incremental() && !renderer_.drawnLastFrame()) {
    double idle = engine_.IdleTime(idleTick);
    if (idle > 0.002) {
      auto before = Clock::now();
      SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(idle * 1000)));
      slept_ = std::chrono::duration<float>(Clock::now() - before).count();
      ++sleeps_;
      return;
    }
  }
  // Without vsync (the software path), the rest of the frame's share of the target frame rate.
  if (engine_.targetFrameRate > 0) {
    float budget = 1.f / static_cast<float>(engine_.targetFrameRate);
    float spent = std::chrono::duration<float>(Clock::now() - last_).count();
    if (spent < budget * 0.5f) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.f * 0.9f));
  }
}

void WindowLoop::Run(const std::function<bool()>& stop) {
  while (!input_.quitRequested()) {
    RunOnce();
    if (stop && stop()) break;
  }
}

}  // namespace app
