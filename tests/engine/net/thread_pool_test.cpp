/*
 * Exercises ThreadPool with real threads: parallel running, order on one worker, jobs that throw,
 * and destruction while jobs are running or queued. Promises, futures and a latch fix the order of
 * events between the test thread and the workers. Most waits on them have a time limit, so a stuck
 * pool tends to show as a failed expectation.
 */
#include "engine/net/thread_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/core/log.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(ThreadPool, DefaultHasAtLeastTwoWorkersThatRunJobsSideBySide) {
  ThreadPool pool;
  EXPECT_GE(pool.WorkerCount(), 2u);
  EXPECT_EQ(pool.WorkerCount(), ThreadPool::DefaultWorkerCount());

  // Each job waits for the other: only two workers running at once can finish them.
  std::latch both(2);
  std::atomic<int> done{0};
  std::mutex mutex;
  std::set<std::thread::id> threads;
  for (int i = 0; i < 2; ++i) {
    pool.Enqueue([&] {
      {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
      }
      both.arrive_and_wait();
      ++done;
    });
  }
  // Polls for up to 500 x 10 ms = 5 s. Once done is 2, both inserts have happened, so the set can
  // be read without the mutex.
  for (int i = 0; i < 500 && done < 2; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(ThreadPool, RunsEveryJobOnceInArrivalOrderOnOneWorker) {
  std::vector<int> order;
  std::promise<void> finished;
  {
    ThreadPool pool(1);
    for (int i = 0; i < 100; ++i) pool.Enqueue([&order, i] { order.push_back(i); });
    // Queued last on the only worker, so its promise is set after the 100 pushes. The vector needs
    // no lock: one worker writes it, and it is read after the pool has gone.
    pool.Enqueue([&] { finished.set_value(); });
    ASSERT_EQ(finished.get_future().wait_for(10s), std::future_status::ready);
  }
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(ThreadPool, ThrowingJobIsLoggedAndTheWorkerGoesOn) {
  Log::SetConsoleLevel(LogType::Error);
  Log::ClearHistory();
  ThreadPool pool(1);
  std::promise<void> after;
  pool.Enqueue([] { throw std::runtime_error("the idiom table is gone"); });
  // An int does not derive from std::exception, so a handler for that type alone would miss it.
  pool.Enqueue([] { throw 42; });
  // Runs on the same single worker, which shows that it survived both throws and that their log
  // entries are already written.
  pool.Enqueue([&] { after.set_value(); });
  ASSERT_EQ(after.get_future().wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(Log::HistoryContains("the idiom table is gone"));
  EXPECT_TRUE(Log::HistoryContains("non-standard exception"));
  Log::SetConsoleLevel(LogType::Information);
}

TEST(ThreadPool, ShutdownFinishesRunningJobAndDropsQueuedOnes) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> runningFinished{false};
  std::atomic<int> queuedRan{0};
  auto pool = std::make_unique<ThreadPool>(1);
  pool->Enqueue([&] {
    started.set_value();
    released.wait();
    runningFinished = true;
  });
  for (int i = 0; i < 10; ++i) pool->Enqueue([&] { ++queuedRan; });
  // The first job must hold the only worker before Pending is read. The running job is not
  // counted, hence 10 and not 11.
  started.get_future().wait();
  EXPECT_EQ(pool->Pending(), 10u);

  // The destructor blocks, so it runs on another thread while this one stays free to release the
  // job.
  auto shutdown = std::async(std::launch::async, [&] { pool.reset(); });
  // The destructor has to wait for the running job; give it time to empty the queue first.
  EXPECT_EQ(shutdown.wait_for(200ms), std::future_status::timeout);
  release.set_value();
  ASSERT_EQ(shutdown.wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(runningFinished);
  EXPECT_EQ(queuedRan, 0);
}

TEST(ThreadPool, PoolDestroyedFromItsOwnJobDoesNotHang) {
  auto pool = std::make_shared<ThreadPool>(2);
  std::weak_ptr<ThreadPool> weak = pool;
  std::promise<void> mainLetGo;
  std::promise<void> done;
  // The job keeps its own shared_ptr. It is mutable because reset changes that captured copy.
  pool->Enqueue([owned = pool, letGo = mainLetGo.get_future().share(), &done]() mutable {
    letGo.wait();
    owned.reset();  // the last owner: the pool is destroyed on its own worker
    done.set_value();
  });
  // Must come before the signal, otherwise the job's reset might not drop the last reference.
  pool.reset();
  mainLetGo.set_value();
  // The promise is set after the destructor returns on the worker, so a pool that joins itself
  // would show up here as a timeout.
  ASSERT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace engine
