// A reply posted into a dispatcher's inbox from a worker wakes the frame loop sleeping on a still
// screen; a closed inbox neither queues nor wakes.
#include "net/action_inbox.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/engine.hpp"
#include "net/main_thread_dispatcher.hpp"

TEST(ActionInbox, APostFromAWorkerNotifiesTheWakeSignalOfTheRunningEngine) {
  engine::Engine world;
  std::atomic<int> woken{0};
  world.wakeSignal()->SetHandler([&woken] { ++woken; });
  auto* dispatcher = korvex::MainThreadDispatcher::Instance();
  ASSERT_NE(dispatcher, nullptr);
  std::shared_ptr<net::ActionInbox> inbox = dispatcher->Inbox();
  int ran = 0;
  std::thread worker([inbox, &ran] { EXPECT_TRUE(inbox->Post([&ran] { ++ran; })); });
  worker.join();
  EXPECT_EQ(woken.load(), 1);
  world.Step(0.1f);
  EXPECT_EQ(ran, 1);

  inbox->Close();
  EXPECT_FALSE(inbox->Post([&ran] { ++ran; }));
  EXPECT_EQ(woken.load(), 1);
  world.wakeSignal()->SetHandler({});
}
