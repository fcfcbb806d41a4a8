#include "engine/net/thread_pool.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"

namespace engine {

size_t ThreadPool::DefaultWorkerCount() {
  return std::max<size_t>(2, std::thread::hardware_concurrency());
}

ThreadPool::ThreadPool(size_t workers) {
  if (workers == 0) workers = DefaultWorkerCount();
  workers_.reserve(workers);
  for (size_t i = 0; i < workers; ++i) workers_.emplace_back([shared = shared_] { WorkerLoop(shared); });
}

ThreadPool::~ThreadPool() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    dropped.swap(shared_->queue);
  }
  shared_->wake.notify_all();
  if (!dropped.empty()) Log::Infof("ThreadPool: shutting down, {} queued job(s) dropped", dropped.size());
  // Destroyed here, outside the lock, so captures whose destructors enqueue or log are safe.
  dropped.clear();
  for (auto& worker : workers_) {
    if (worker.get_id() == std::this_thread::get_id()) {
      // The pool is being destroyed from inside one of its own jobs: that worker cannot join itself.
      // It keeps its share of the state and leaves its loop as soon as the job returns.
      worker.detach();
    } else {
      worker.join();
    }
  }
}

void ThreadPool::Enqueue(std::function<void()> job) {
  if (!job) {
    Log::Warning("ThreadPool::Enqueue: empty job ignored");
    return;
  }
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->stopping) {
      shared_->queue.push_back(std::move(job));
      shared_->wake.notify_one();
      return;
    }
  }
  Log::Warning("ThreadPool::Enqueue: pool is shutting down, job dropped");
}

size_t ThreadPool::Pending() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->queue.size();
}

void ThreadPool::WorkerLoop(const std::shared_ptr<Shared>& shared) {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
      if (shared->stopping) return;
      job = std::move(shared->queue.front());
      shared->queue.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      Log::Errorf("ThreadPool: a job threw: {}", e.what());
    } catch (...) {
      Log::Error("ThreadPool: a job threw a non-standard exception");
    }
  }
}

}  // namespace engine
