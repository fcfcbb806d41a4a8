// How long the world can go without a frame: what is pending or waits a frame keeps it awake, tasks on
// the clock say when they are due, a post from another thread notifies the wake signal.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {
struct Host : ComponentT<Host> {};

Task WaitGame(float s) {
  co_await WaitForSeconds{s};
}
Task WaitReal(float s) {
  co_await WaitForSecondsRealtime{s};
}
Task WaitFrame() {
  co_await NextFrame{};
}
Task WaitCondition() {
  co_await WaitUntil{[] { return false; }};
}

class IdleTime : public ::testing::Test {
 protected:
  IdleTime() {
    engine.SetRealTimeSource([this] { return real; });
  }
  double real = 0;
  Engine engine;
  Node* node = engine.sceneRoot()->CreateChild("host");
  Host* host = node->AddComponent<Host>();
};

TEST_F(IdleTime, ClockTasksSayWhenTheyAreDueAndFrameWaitsKeepTheWorldAwake) {
  engine.Step(0.1f);  // the host starts
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 5) << "nothing due";
  EXPECT_DOUBLE_EQ(engine.IdleTime(0), 0);

  TaskHandle game = host->StartCoroutine(WaitGame(2));
  EXPECT_NEAR(engine.IdleTime(5), 2, 1e-6);
  engine.timeScale = 0.5f;  // game time runs at half speed: twice the real wait
  EXPECT_NEAR(engine.IdleTime(5), 4, 1e-6);
  engine.timeScale = 0;  // paused game time never comes due
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 5);
  engine.timeScale = 1;

  TaskHandle realWait = host->StartCoroutine(WaitReal(0.5f));
  EXPECT_NEAR(engine.IdleTime(5), 0.5, 1e-6);
  real = 0.75;
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 0) << "overdue";
  realWait.Stop();
  EXPECT_NEAR(engine.IdleTime(5), 2, 1e-6) << "a stopped task counts no more";

  TaskHandle condition = host->StartCoroutine(WaitCondition());
  EXPECT_NEAR(engine.IdleTime(5), 2, 1e-6) << "conditions are checked on the frames that run";
  TaskHandle frame = host->StartCoroutine(WaitFrame());
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 0);
  engine.Step(0.1f);
  EXPECT_NEAR(engine.IdleTime(5), 1.9, 1e-5);
}

TEST_F(IdleTime, PendingWorkKeepsTheWorldAwakeAndPostsFromThreadsNotify) {
  engine.Step(0.1f);
  std::atomic<int> notified{0};
  engine.wakeSignal()->SetHandler([&notified] { ++notified; });

  engine.PostPointer({PointerEventType::Down, {1, 1}});
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 0) << "queued input";
  engine.Step(0.1f);
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 5);

  node->CreateChild("late")->AddComponent<Host>();
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 0) << "a component waiting for its Start";
  engine.Step(0.1f);

  bool ran = false;
  std::thread worker([this, &ran] { engine.Post([&ran] { ran = true; }); });
  worker.join();
  EXPECT_EQ(notified.load(), 1);
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 0) << "a posted action";
  engine.Step(0.1f);
  EXPECT_TRUE(ran);
  EXPECT_DOUBLE_EQ(engine.IdleTime(5), 5);

  engine.wakeSignal()->SetHandler({});
  engine.Post([] {});
  EXPECT_EQ(notified.load(), 1) << "a cleared handler is not called";
}

}  // namespace
