#pragma once
// A fixed set of worker threads that run queued jobs in order of arrival. The HTTP client runs its
// transfers here; nothing else in the game touches these threads, and results go back to the main
// thread through the callers' own locked queues.
//
// Shutdown (the destructor) lets the jobs that are already running finish, DROPS the jobs still
// waiting in the queue (their std::function objects are destroyed unrun), then joins every worker.
// It never waits for queued work, so it only takes as long as the longest running job; jobs must
// therefore be bounded (HTTP transfers have a time-out and can be aborted).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
 public:
  // 0 workers means the default: max(2, hardware_concurrency).
  explicit ThreadPool(size_t workers = 0);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues a job; callable from any thread, including a worker. After shutdown began the job is
  // dropped with a warning. A job that throws is logged with Log::Error and the worker goes on.
  void Enqueue(std::function<void()> job);

  size_t WorkerCount() const { return workers_.size(); }
  // Jobs waiting for a worker (not counting the running ones).
  size_t Pending() const;

  static size_t DefaultWorkerCount();

 private:
  // Held by the pool and by every worker, so a worker that outlives the pool (the pool was destroyed
  // from inside one of its jobs) still has valid state to look at.
  struct Shared {
    std::mutex mutex;  // guards queue and stopping
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    bool stopping = false;
  };
  static void WorkerLoop(const std::shared_ptr<Shared>& shared);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::vector<std::thread> workers_;
};

}  // namespace engine
