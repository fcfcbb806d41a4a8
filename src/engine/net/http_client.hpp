#pragma once
// Asynchronous HTTP(S) on libcurl. Each request runs on a worker of a ThreadPool and its completion
// callback is called on that worker thread; callers hand the result to the main thread themselves.
//
// Certificates are always checked (peer and host name) against the system store; SetCaFile adds the
// certificates of one PEM file as trust anchors (the tests trust a self-signed server this way).
// There is deliberately no way to switch verification off.
//
// Failures never throw: a transfer that fails (connect refused, time-out, TLS, bad URL, aborted)
// gives status 0, an empty body and `error` = curl's text plus its detail. Only http and https URLs
// are accepted, redirects included; a request can refuse redirects and set a smaller body cap.
//
// Destroying the client aborts the transfers in flight, waits for any completion callback that is
// already running, and drops the callbacks of everything it aborted or that had not started yet, so
// no callback ever runs after the destructor returns. A callback may destroy the client itself.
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
  // Off: a redirect is the response (its 3xx status, no body read), so an https request can never
  // end up on http.
  bool followRedirects = true;
  // A longer response body fails the transfer; 0 means the client's own cap (64 MiB).
  size_t maxBodyBytes = 0;
};

struct HttpResponse {
  long status = 0;  // 0 when no complete response arrived
  std::string body;
  std::string error;    // empty on a completed transfer, whatever its status
  HttpHeaders headers;  // of the final response, names as the server sent them

  bool ok() const { return status >= 200 && status <= 299 && error.empty(); }
  // First header of that name, compared without case; empty when absent.
  std::string Header(std::string_view name) const;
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

  void Send(HttpRequest request, Callback done);
  void Get(const std::string& url, Callback done);
  void Post(const std::string& url, std::string body, HttpHeaders headers, Callback done);

  // PEM file of extra trust anchors for the requests sent from now on; empty clears it.
  void SetCaFile(std::string path);

  struct State;  // shared with the running jobs

 private:
  std::unique_ptr<ThreadPool> ownPool_;
  ThreadPool* pool_;
  std::shared_ptr<State> state_;
};

}  // namespace engine
