/*
 * Serves HTTP on a fixed set of single-threaded event loops. The acceptor lives on the first loop
 * and deals new sockets out to the loops in turn; a Session then stays on its loop, reading a
 * request, calling the router and writing the reply until the connection closes. The loops share
 * the session set, guarded by the mutex, and the atomic draining flag. The calls go in the order
 * Listen, Run, Drain, and the router must outlive the loops.
 */
#include "backend/http_server.hpp"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

class Session;

struct HttpServer::Impl {
  Impl(Logger& l, HttpServerOptions o) : log(l), options(std::move(o)) {
    int n = options.threads < 1 ? 1 : options.threads;
    for (int i = 0; i < n; ++i) contexts.push_back(std::make_unique<asio::io_context>(1));
    acceptor.emplace(*contexts[0]);
  }

  Router* router = nullptr;
  Logger& log;
  HttpServerOptions options;
  // One event loop per thread, each connection on one of them: no locks and no wake-ups between
  // threads on the way of a request.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::optional<tcp::acceptor> acceptor;
  // Needs no lock: Run calls Accept before the threads start, and after that only the first loop
  // does.
  size_t next = 0;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
  std::vector<std::thread> threads;
  std::atomic<bool> draining{false};
  bool stopped = false;

  std::mutex mutex;
  std::condition_variable changed;
  std::set<std::shared_ptr<Session>> sessions;

  void Accept();
  void Remove(const std::shared_ptr<Session>& s) {
    std::lock_guard lock(mutex);
    sessions.erase(s);
    changed.notify_all();
  }
};

// One connection. Its pending operations hold a shared pointer to it, so it lives until the last
// handler has run, even after Remove. Once running, its fields are used on its own loop and need
// no lock.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::Impl& server) : stream_(std::move(socket)), server_(server) {}

  void Run() {
    // The accept handler runs on the first loop, so this moves to the session's own.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
  }

  // Posted by Drain: an idle connection is closed now, a busy one after its reply.
  void Drain() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      self->draining_ = true;
      if (!self->busy_) {
        beast::error_code ec;
        // The waiting read ends with operation_aborted, and OnRead then closes the connection.
        self->stream_.socket().cancel(ec);
      }
    });
  }

 private:
  void Read() {
    if (draining_ || server_.draining) return Close();
    // A parser takes one message, so each request gets a new one; buffer_ stays, since it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(kMaxBodyBytes);
    parser_->header_limit(16 * 1024);
    stream_.expires_after(server_.options.idleTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == asio::error::operation_aborted ||
        ec == beast::error::timeout || ec == asio::error::connection_reset || ec == asio::error::eof)
      return Close();
    if (ec == http::error::body_limit) return Refuse(413, "body too large", Route::Unknown);
    if (ec == http::error::header_limit) return Refuse(431, "headers too large", Route::Unknown);
    // The HTTP parse errors share one category; bad_target merely stands for it in the test below.
    if (ec) {
      // A malformed request gets a reason; a connection that broke gets nothing.
      if (ec.category() == http::make_error_code(http::error::bad_target).category())
        return Refuse(400, "bad request", Route::Unknown);
      return Close();
    }
    // Stays set until the reply is written, so a drain in between does not cut the reply off.
    busy_ = true;
    const auto& msg = parser_->get();
    HttpRequest req;
    req.method = std::string(msg.method_string());
    req.target = std::string(msg.target());
    if (auto it = msg.find("deviceudid"); it != msg.end()) {
      req.hasDeviceUdid = true;
      req.deviceUdid = std::string(it->value());
    }
    if (auto it = msg.find("devicetoken"); it != msg.end()) req.deviceToken = std::string(it->value());
    req.body = msg.body();
    req.peer = Peer(msg);
    // Runs on the loop's thread: the other connections of this loop wait until it returns.
    HttpReply reply = server_.router->Handle(req);
    Write(std::move(reply), !msg.keep_alive(), msg.version());
  }

  std::string Peer(const http::request<http::string_body>& msg) {
    if (!peerKnown_) {
      // Once per connection: the address does not change while it is open.
      beast::error_code ec;
      auto ep = stream_.socket().remote_endpoint(ec);
      peer_ = ec ? std::string() : ep.address().to_string();
      peerKnown_ = true;
    }
    const std::string& addr = peer_;
    // The header counts only when the direct peer is a listed proxy, since other senders could
    // write any address into it. A value over 64 characters is ignored and the peer's address is
    // used.
    for (const auto& proxy : server_.options.trustedProxies) {
      if (proxy != addr) continue;
      if (auto it = msg.find("X-Real-IP"); it != msg.end() && it->value().size() <= 64)
        return std::string(it->value());
    }
    return addr;
  }

  // Answers requests that never reach Handle, hence the separate count. The connection closes
  // because the rest of the refused request may still be unread, and HTTP/1.1 is assumed because
  // the version may not have been parsed.
  void Refuse(int status, std::string_view reason, Route route) {
    busy_ = true;
    HttpReply reply = ErrorReply(status, reason, route);
    server_.router->CountRefused(reply);
    Write(std::move(reply), true, 11);
  }

  void Write(HttpReply reply, bool close, unsigned version) {
    // A drain begun while the request was handled turns keep-alive off.
    close = close || draining_ || server_.draining;
    // A member, because async_write needs it to stay alive until its handler runs.
    response_ = {};
    response_.version(version);
    response_.result(static_cast<http::status>(reply.status));
    response_.set(http::field::content_type, reply.contentType);
    for (auto& [k, v] : reply.headers) response_.set(k, v);
    response_.keep_alive(!close);
    response_.body() = std::move(reply.body);
    // Sets Content-Length from the body, so it must follow the body's assignment.
    response_.prepare_payload();
    stream_.expires_after(server_.options.idleTimeout);
    http::async_write(stream_, response_, [self = shared_from_this(), close](beast::error_code ec, size_t) {
      self->busy_ = false;
      if (ec || close) return self->Close();
      self->buffer_.consume(0);
      self->Read();
    });
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.socket().close(ec);
    server_.Remove(shared_from_this());
  }

  beast::tcp_stream stream_;
  HttpServer::Impl& server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  bool busy_ = false;
  bool draining_ = false;
  bool peerKnown_ = false;
  std::string peer_;
};

void HttpServer::Impl::Accept() {
  asio::io_context& target = *contexts[next++ % contexts.size()];
  acceptor->async_accept(target, [this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor->is_open()) return;
    if (!ec && !draining) {
      beast::error_code opt;
      socket.set_option(tcp::no_delay(true), opt);
      auto session = std::make_shared<Session>(std::move(socket), *this);
      {
        std::lock_guard lock(mutex);
        // Must precede Run: the session may close at once on another loop, and Remove would then
        // find nothing to erase.
        sessions.insert(session);
      }
      session->Run();
    } else if (ec) {
      // Out of descriptors and the like: keep serving the open connections, try again shortly.
      log.Write(LogLevel::Warning, "accept_failed", {{"what", ec.message()}});
    }
    if (!draining) Accept();
  });
}

HttpServer::HttpServer(Logger& log, HttpServerOptions options)
    : impl_(std::make_unique<Impl>(log, std::move(options))) {}

HttpServer::~HttpServer() {
  Drain(std::chrono::seconds(2));
}

uint16_t HttpServer::Listen() {
  Impl& s = *impl_;
  beast::error_code ec;
  auto address = asio::ip::make_address(s.options.address, ec);
  if (ec) throw std::runtime_error("bad listen address " + s.options.address);
  tcp::endpoint endpoint(address, s.options.port);
  s.acceptor->open(endpoint.protocol(), ec);
  if (!ec) s.acceptor->set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor->bind(endpoint, ec);
  if (!ec) s.acceptor->listen(asio::socket_base::max_listen_connections, ec);
  // Each step ran only if the one before succeeded, so ec holds the first failure.
  if (ec)
    throw std::runtime_error("cannot listen on " + s.options.address + ":" + std::to_string(s.options.port) +
                             ": " + ec.message());
  port_ = s.acceptor->local_endpoint().port();
  return port_;
}

void HttpServer::Run(Router& router) {
  Impl& s = *impl_;
  if (!s.threads.empty() || s.stopped) return;
  s.router = &router;
  s.Accept();
  for (auto& ctx : s.contexts) {
    // Keeps an idle loop running until Drain stops it.
    s.guards.push_back(asio::make_work_guard(*ctx));
    s.threads.emplace_back([c = ctx.get()] { c->run(); });
  }
}

size_t HttpServer::OpenConnections() {
  std::lock_guard lock(impl_->mutex);
  return impl_->sessions.size();
}

// Stops accepting, lets busy sessions finish for up to `grace`, then stops and joins the loops.
// Must not run on a loop thread, which cannot join itself. A later call returns at once.
void HttpServer::Drain(std::chrono::milliseconds grace) {
  Impl& s = *impl_;
  if (s.stopped) return;
  s.stopped = true;
  s.draining = true;
  // The first loop uses the acceptor, which is not thread-safe, so the close is posted there.
  asio::post(s.acceptor->get_executor(), [&s] {
    beast::error_code ec;
    s.acceptor->close(ec);
  });
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard lock(s.mutex);
    open.assign(s.sessions.begin(), s.sessions.end());
  }
  for (auto& session : open) session->Drain();
  open.clear();
  {
    std::unique_lock lock(s.mutex);
    // Releases the mutex while waiting, so Remove can get in, and returns early once the set is
    // empty.
    s.changed.wait_for(lock, grace, [&] { return s.sessions.empty(); });
  }
  s.guards.clear();
  // Sessions still open after the grace are cut off here: their handlers no longer run.
  for (auto& ctx : s.contexts) ctx->stop();
  for (auto& t : s.threads)
    if (t.joinable()) t.join();
  s.threads.clear();
  // The posted close may not have run before the loops stopped; no thread runs now, so close here.
  beast::error_code ec;
  s.acceptor->close(ec);
  std::lock_guard lock(s.mutex);
  s.sessions.clear();
}

}  // namespace backend
