/*
 * Runs coroutines on a host component and steps the engine by hand to see when they resume.
 * StartCoroutine runs a task up to its first wait before it returns; the later parts run inside
 * Step. Deactivating or destroying the host ends its tasks, and an exception in a task goes to the
 * log instead of out of Step.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

using namespace engine;

namespace {
struct Host : ComponentT<Host> {};

class Tasks : public ::testing::Test {
 protected:
  Engine engine;
  Node* node = engine.sceneRoot()->CreateChild("host");
  Host* host = node->AddComponent<Host>();
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};

// The log is held by reference across the waits, so the caller's vector must outlive the task.
Task Steps(std::vector<std::string>& log) {
  log.push_back("first");
  co_await NextFrame{};
  log.push_back("second");
  co_await WaitForSeconds{0.25f};
  log.push_back("after 0.25");
  co_await EndOfFrame{};
  log.push_back("end of frame");
}
}  // namespace

TEST_F(Tasks, RunsFirstStepAtOnceThenFollowsItsWaits) {
  std::vector<std::string> log;
  TaskHandle h = host->StartCoroutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Frames(1);  // t = 0.1
  EXPECT_EQ(log.back(), "second");
  Frames(2);  // t = 0.3: still waiting (the wait began at 0.1)
  EXPECT_EQ(log.back(), "second");
  // The wait ends at 0.1 + 0.25 = 0.35, between the frames at 0.3 and 0.4.
  Frames(1);  // t = 0.4: the wait is over, then the end of that same frame
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "after 0.25", "end of frame"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine.tasks().RunningCount(), 0u);
}

TEST_F(Tasks, WaitUntilAndWaitForAnotherTask) {
  bool ready = false;
  int stage = 0;
  // A coroutine lambda reads its captures through the lambda object, so that object must outlive
  // the task; a temporary would be gone by the first resume.
  auto waiter = [&]() -> Task {
    co_await WaitUntil{[&] { return ready; }};
    stage = 1;
  };
  TaskHandle first = host->StartCoroutine(waiter());
  auto follower = [&](TaskHandle other) -> Task {
    co_await other;
    stage = 2;
  };
  host->StartCoroutine(follower(first));
  Frames(3);
  EXPECT_EQ(stage, 0);
  ready = true;
  Frames(1);
  // Either order is accepted: the follower may resume in this frame or in the next.
  EXPECT_GE(stage, 1);
  Frames(1);
  EXPECT_EQ(stage, 2);
}

TEST_F(Tasks, NestedTaskRunsOnTheSameHost) {
  std::vector<int> order;
  auto inner = [&]() -> Task {
    order.push_back(1);
    co_await WaitForSeconds{0.15f};
    order.push_back(2);
  };
  auto outer = [&]() -> Task {
    co_await inner();
    order.push_back(3);
  };
  host->StartCoroutine(outer());
  EXPECT_EQ(order, (std::vector<int>{1}));
  Frames(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Tasks, EndWhenTheHostIsDestroyedOrDeactivated) {
  int ticks = 0;
  auto forever = [&]() -> Task {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  };
  host->StartCoroutine(forever());
  Frames(2);
  // One tick at the start and one per frame. Reactivating the node does not revive this task; the
  // second start gives 4 and the frame of the destruction 5.
  EXPECT_EQ(ticks, 3);
  node->SetActive(false);
  Frames(2);
  EXPECT_EQ(ticks, 3);
  node->SetActive(true);
  host->StartCoroutine(forever());
  node->Destroy();
  Frames(3);  // the frame of the destruction still resumes it once
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(engine.tasks().RunningCount(), 0u);
}

TEST_F(Tasks, StopFromInsideAndExceptionsAreContained) {
  TaskHandle self;
  int after = 0;
  auto stopper = [&]() -> Task {
    // self is assigned after the first step has returned, so the task must wait a frame before it
    // can stop itself through it.
    co_await NextFrame{};
    self.Stop();
    co_await NextFrame{};
    ++after;
  };
  self = host->StartCoroutine(stopper());
  auto thrower = []() -> Task {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  Log::ClearHistory();
  host->StartCoroutine(thrower());
  Frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(self.IsRunning());
  EXPECT_TRUE(Log::HistoryContains("task failed: boom"));
}

TEST_F(Tasks, InactiveHostRefusesToStart) {
  node->SetActive(false);
  auto t = []() -> Task { co_return; };
  EXPECT_FALSE(host->StartCoroutine(t()).IsRunning());
}
