#pragma once
// A real HTTP server on a loopback port that serves the game configuration file at /config: the text
// is set by the test, every request is counted with its address. It can be stopped and started again
// on the same port (the "server down" cases: connections are then refused), answer with a redirect,
// and hold its answers back until released (a slow server).
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace config_test {

class ConfigServer {
 public:
  ConfigServer() {
    // A free port, found by binding a plain socket once and closing it; Start() listens on it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
  }
  ~ConfigServer() { Stop(); }

  void Start() {
    Stop();
    server_ = std::make_unique<httplib::Server>();
    server_->Get("/config", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      paths_.push_back(req.target);
      changed_.notify_all();
      changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !held_; });
      if (!redirect_.empty()) {
        res.set_redirect(redirect_);
        return;
      }
      res.status = status_;
      res.set_content(text_, "application/json");
    });
    server_->bind_to_port("127.0.0.1", port_);
    thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  }
  void Stop() {
    Release();
    if (!server_) return;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
  }

  void Serve(std::string text, int status = 200) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    status_ = status;
    redirect_.clear();
  }
  // Every answer sends the client to `location` (a path on this server makes a loop).
  void Redirect(std::string location) {
    std::lock_guard lock(mutex_);
    redirect_ = std::move(location);
  }
  // Answers wait until Release (or 10 s).
  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    changed_.notify_all();
  }
  // Waits until at least `n` requests have arrived; false after 10 s.
  bool WaitForRequests(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return static_cast<int>(paths_.size()) >= n; });
  }
  int requests() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(paths_.size());
  }
  std::vector<std::string> paths() const {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  int port() const { return port_; }
  // The address template the game is given: {0} the version, {1} the milliseconds.
  std::string Template() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config?v={0}&t={1}"; }

 private:
  int port_ = 0;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string text_;
  std::string redirect_;
  int status_ = 200;
  bool held_ = false;
  std::vector<std::string> paths_;
};

}  // namespace config_test
