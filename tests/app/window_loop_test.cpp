// The window's loop sleeps on a still screen and wakes for what needs a frame: a task on the clock (with
// the game time it slept), a playing tween, work posted from another thread. On the dummy video driver.
#include "app/window_loop.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/window_input.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/window_renderer.hpp"
#include "engine/tween/dotween.hpp"

using namespace engine;

namespace {
struct Host : ComponentT<Host> {};

Task Sleeper(bool& done) {
  co_await WaitForSeconds{0.3f};
  done = true;
}

class WindowLoopTest : public ::testing::Test {
 protected:
  WindowLoopTest() {
    Log::SetConsoleLevel(LogType::Error);
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window whose picture lives in memory
    WindowOptions o;
    o.width = 270;
    o.height = 480;
    o.hidden = true;
    auto r = WindowRenderer::Create(o);
    window = r.get();
    if (window) world.SetRenderer(std::move(r));
    box = world.sceneRoot()->CreateChild("Box");
    box->SetSizeDelta({200, 200});
    box->SetAnchoredPosition({540, 960});
    box->AddComponent<Image>()->SetColor(Color::Hex("#B22222"));
    host = box->AddComponent<Host>();
  }
  // Passes of the loop until `done`, at most `limit` seconds of real time; the seconds they took.
  template <class F>
  double RunUntil(app::WindowLoop& loop, F done, double limit = 20) {
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (!done() && elapsed() < limit) loop.RunOnce();
    return elapsed();
  }

  Engine world;
  WindowRenderer* window = nullptr;
  Node* box = nullptr;
  Host* host = nullptr;
};

TEST_F(WindowLoopTest, SleepsOnAStillScreenAndWakesForClockTasksTweensAndPosts) {
  ASSERT_TRUE(window && window->incremental()) << SDL_GetError();
  app::WindowInput input(world, *window);
  app::WindowLoop loop(world, *window, input);
  loop.idleTick = 30;  // far longer than the test: whatever wakes the loop here is the thing tested

  // Drawn once, then still; the waits come before each frame.
  loop.RunOnce();
  loop.RunOnce();
  EXPECT_EQ(loop.sleeps(), 0);
  EXPECT_FALSE(window->drawnLastFrame());

  // A task due in 0.3 s of game time: the loop sleeps until then, and the game time it slept counts.
  bool done = false;
  host->StartCoroutine(Sleeper(done));
  double start = world.time();
  double took = RunUntil(loop, [&] { return done; });
  EXPECT_TRUE(done);
  EXPECT_LT(took, 10) << "woken by the task's due time, not by the idle tick";
  EXPECT_GE(world.time() - start, 0.3 - 1e-3);
  EXPECT_GE(loop.sleeps(), 1);

  // A playing tween: no sleep until it ends.
  long long sleeps = loop.sleeps(), framesBefore = loop.frames();
  bool ended = false;
  DOScale(box, 1.5f, 0.2f).OnComplete([&ended] { ended = true; });
  RunUntil(loop, [&] { return ended; });
  EXPECT_TRUE(ended);
  EXPECT_EQ(loop.sleeps(), sleeps) << "awake through the tween";
  EXPECT_GE(loop.frames() - framesBefore, 5) << "one frame after another";

  // Still again: work posted by another thread wakes the sleeping loop.
  std::atomic<bool> ran{false};
  std::thread worker([this, &ran] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    world.Post([&ran] { ran = true; });
  });
  took = RunUntil(loop, [&] { return ran.load(); });
  worker.join();
  EXPECT_TRUE(ran);
  EXPECT_LT(took, 10) << "woken by the post";
  EXPECT_GT(loop.sleeps(), sleeps);
}

}  // namespace
