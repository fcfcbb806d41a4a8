#pragma once
// A bounded pool of database connections shared by the server's threads: a caller borrows one for a
// call and gives it back; connections are opened on demand up to the bound, and a broken one is dropped.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace backend {

template <typename Conn>
class ConnectionPool {
 public:
  ConnectionPool(int bound, std::function<std::unique_ptr<Conn>()> open)
      : bound_(bound < 1 ? 1 : bound), open_(std::move(open)) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Conn> conn) : pool_(pool), conn_(std::move(conn)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.Return(std::move(conn_), broken_); }
    Conn& operator*() { return *conn_; }
    Conn* operator->() { return conn_.get(); }
    // The connection failed in a way that may leave it unusable: it is closed instead of reused.
    void MarkBroken() { broken_ = true; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Conn> conn_;
    bool broken_ = false;
  };

  Lease Borrow() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !idle_.empty() || open_count_ < bound_; });
    if (!idle_.empty()) {
      auto conn = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(conn));
    }
    ++open_count_;
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      std::lock_guard relock(mutex_);
      --open_count_;
      ready_.notify_one();
      throw;
    }
  }

 private:
  void Return(std::unique_ptr<Conn> conn, bool broken) {
    {
      std::lock_guard lock(mutex_);
      if (broken || !conn) {
        --open_count_;
      } else {
        idle_.push_back(std::move(conn));
      }
    }
    ready_.notify_one();
  }

  const int bound_;
  std::function<std::unique_ptr<Conn>()> open_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::unique_ptr<Conn>> idle_;
  int open_count_ = 0;
};

}  // namespace backend
