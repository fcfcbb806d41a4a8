#pragma once
// The HTTP/1.1 server: keep-alive connections served by a few threads (no thread per connection).
// Draining stops accepting, lets the requests in flight finish and closes the idle connections.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/log.hpp"
#include "backend/router.hpp"

namespace backend {

struct HttpServerOptions {
  std::string address = "127.0.0.1";
  uint16_t port = 8400;  // 0 = a free port
  int threads = 2;
  std::chrono::seconds idleTimeout{30};
  // Peers whose "X-Real-IP" names the client (a load balancer in front); empty: none.
  std::vector<std::string> trustedProxies;
};

class HttpServer {
 public:
  HttpServer(Logger& log, HttpServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the address and returns the port. Throws std::runtime_error when it cannot be bound.
  uint16_t Listen();
  // Starts accepting and the threads; every request goes to `router`, which must outlive the server.
  void Run(Router& router);
  uint16_t Port() const { return port_; }
  // Stops accepting, answers the requests in flight, closes idle connections, waits up to `grace` for
  // the last ones and stops the threads. Safe to call more than once.
  void Drain(std::chrono::milliseconds grace = std::chrono::seconds(10));
  size_t OpenConnections();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  uint16_t port_ = 0;
};

}  // namespace backend
