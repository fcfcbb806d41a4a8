#pragma once
// Asynchronous HTTP(S) on libcurl. Each request runs on a worker of a ThreadPool and its completion
// callback is called on that worker thread; callers hand the result to the main thread themselves.
//
// Certificates are always checked (peer and host name) against the system store; SetCaFile adds the
// certificates of one PEM file as trust anchors (the tests trust a self-signed server this way).
// There is deliberately no way to switch verification off.
//
// Failures never throw: a transfer that fails (connect refused, time-out, TLS, bad URL, aborted)
// gives status 0, an empty body, `error` = curl's text plus its detail and `errorKind` = the short text
// alone (the same on every attempt, where the detail carries ports and timings). Only http and https
// URLs are accepted, redirects included; a request may refuse redirects altogether and set a smaller
// body cap.
//
// Two ways to get the reply:
//   - Start() returns an HttpCall that the main thread polls (`call.done()`). The worker only writes into
//     state it shares with the handle, never into main-thread objects, so the owner may go away at any
//     moment: dropping or cancelling the handle aborts the transfer and throws its reply away. This is
//     the form for game code (a frame-stepped task awaits `done()`; a component polls it per frame).
//   - Send() calls a callback on the worker thread. Such a callback must not hold raw pointers to
//     main-thread objects (the engine, components): they may be gone by the time the reply arrives.
//
// Destroying the client aborts the transfers in flight, waits for any completion callback that is
// already running, and drops the callbacks of everything it aborted or that had not started yet, so
// no callback ever runs after the destructor returns. A callback may destroy the client itself.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/thread_pool.hpp"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  long timeoutMs = 10000;  // the whole transfer, connect included
  // False: a 3xx reply is the final one (its status, headers and body are returned), nothing is followed,
  // so an https request can never end up on http.
  bool followRedirects = true;
  // False: a failed transfer is not logged here (the caller reports failures in its own way).
  bool logFailure = true;
  // A longer response body fails the transfer; 0 means the client's own cap (64 MiB).
  size_t maxBodyBytes = 0;
};

struct HttpResponse {
  long status = 0;  // 0 when no complete response arrived
  std::string body;
  std::string error;      // empty on a completed transfer, whatever its status
  std::string errorKind;  // what failed in a few stable words ("Timeout was reached"); empty when error is
  HttpHeaders headers;    // of the final response, names as the server sent them

  bool ok() const { return status >= 200 && status <= 299 && error.empty(); }
  // First header of that name, compared without case; empty when absent.
  std::string Header(std::string_view name) const;
};

// A request in flight whose reply the main thread collects. Move-only; destroying it cancels.
class HttpCall {
 public:
  HttpCall() = default;  // no request: never done
  HttpCall(HttpCall&& other) noexcept = default;
  HttpCall& operator=(HttpCall&& other) noexcept;  // cancels the call it held
  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;
  ~HttpCall();

  // Whether the reply is in (safe from any thread). A call the client dropped (it shut down first) is
  // done with an error.
  bool done() const;
  // The reply, once done(); empty before. Take() moves it out.
  const HttpResponse& response() const;
  HttpResponse Take();
  // Aborts the transfer; the reply, if it still comes, is thrown away and done() stays false.
  void Cancel();
  bool valid() const { return shared_ != nullptr; }

  struct Shared;  // written by the worker, read by the owner once done

 private:
  friend class HttpClient;
  explicit HttpCall(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse)>;

  // Runs on a pool of its own.
  HttpClient();
  // Runs on a shared pool, which must outlive the client.
  explicit HttpClient(ThreadPool& pool);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Work done on the worker thread once the reply is in and before the call counts as done (reading a
  // large body). It may change the response and must touch only what it owns or shares by value.
  using WorkerStep = std::function<void(HttpResponse&)>;

  // The request, its reply polled through the returned call.
  HttpCall Start(HttpRequest request, WorkerStep onWorker = {});

  void Send(HttpRequest request, Callback done);
  void Get(const std::string& url, Callback done);
  void Post(const std::string& url, std::string body, HttpHeaders headers, Callback done);

  // PEM file of extra trust anchors for the requests sent from now on; empty clears it.
  void SetCaFile(std::string path);

  struct State;  // shared with the running jobs

 private:
  using CancelFlag = std::shared_ptr<const std::atomic<bool>>;
  void Enqueue(HttpRequest request, Callback done, CancelFlag cancelled);

  std::unique_ptr<ThreadPool> ownPool_;
  ThreadPool* pool_;
  std::shared_ptr<State> state_;
};

}  // namespace engine
