/*
 * Runs HTTP requests on pool workers and hands each reply to a callback or to a handle that can be
 * polled. Start and Send meet in Enqueue, whose job runs Perform, a blocking curl transfer, and
 * then the completion callback. Start's callback stores the reply in a block shared with the
 * HttpCall, so either side may let go first. Jobs share the client's state as well, and the
 * destructor raises the closing and abort flags there before it waits for running jobs to leave.
 */
#include "engine/net/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"

namespace engine {

// Each queued job holds this by shared pointer, so a job whose callback destroyed the client can
// still lock the mutex and count itself out.
struct HttpClient::State {
  std::mutex mutex;  // guards everything below except abort
  std::condition_variable idle;
  // Tested when a request is sent and again when its job starts, since the client may begin to
  // close in between.
  bool closing = false;
  int running = 0;                          // jobs that passed the start check and have not finished
  std::vector<std::thread::id> inCallback;  // threads currently inside one of our callbacks
  std::string caFile;
  // Atomic because the progress callback polls it during transfers without taking the mutex.
  std::atomic<bool> abort{false};  // read by curl's progress callback on the workers
};

namespace {

constexpr long kDefaultTimeoutMs = 10000;
constexpr size_t kMaxBodyBytes = 64u << 20;

// The first call initialises curl for the whole process and later calls return the stored result,
// so a failed initialisation is not retried. The constructors call it early; Perform calls it
// again to learn the outcome.
bool CurlReady() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    ready = code == CURLE_OK;
    if (!ready) Log::Errorf("HttpClient: curl_global_init failed: {}", curl_easy_strerror(code));
  });
  return ready;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // The size test must come first: this form of std::equal reads as many characters from b as a
  // has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can hold for bytes above
           // 127.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Header lines arrive from curl with their line ending, so CR and LF are stripped at this end
  // too. The result is a view into the caller's characters.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The URL as it may appear in a log line: no user info, query or fragment (they can carry tokens).
std::string Redacted(std::string_view url) {
  // The query goes first, so that an '@' or '/' inside it cannot be taken for part of the host.
  // For "u:p@h/a?k=1" this leaves "u:p@h/a"; the '@' at 3 lies before the '/' at 5, so four
  // characters are erased and "h/a" remains.
  size_t cut = url.find_first_of("?#");
  if (cut != std::string_view::npos) url = url.substr(0, cut);
  std::string out(url);
  size_t scheme = out.find("://");
  size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  size_t at = out.find('@', hostStart);
  size_t slash = out.find('/', hostStart);
  // An '@' after the first slash belongs to the path and stays.
  if (at != std::string::npos && (slash == std::string::npos || at < slash))
    out.erase(hostStart, at + 1 - hostStart);
  return out;
}

bool HasLineBreakOrNul(std::string_view s) {
  // The explicit length keeps the NUL in the set; a bare literal would end before it.
  return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

// Returns an empty string when the request may be sent, otherwise the reason it may not. The body
// is not examined, so it may hold any bytes.
std::string CheckRequest(const HttpRequest& request) {
  if (request.url.empty()) return "empty URL";
  if (HasLineBreakOrNul(request.url)) return "URL contains a line break or NUL";
  if (request.method.empty() ||
      !std::all_of(request.method.begin(), request.method.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return "method must be an upper-case word, got \"" + request.method + "\"";
  // A line break would end the header early and send the rest as a header of its own, and a NUL
  // would cut the C string given to curl.
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find_first_of(": \t") != std::string::npos || HasLineBreakOrNul(name) ||
        HasLineBreakOrNul(value))
      return "bad header name or value \"" + name + "\"";
  }
  return {};
}

// Lives on Perform's stack. The curl callbacks get a pointer to it, which holds because they run
// only inside curl_easy_perform.
struct Transfer {
  HttpResponse response;
  const std::atomic<bool>* abort = nullptr;      // the whole client shuts down
  const std::atomic<bool>* cancelled = nullptr;  // this request's owner gave up (may be null)
  size_t maxBody = kMaxBodyBytes;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // A body of exactly maxBody bytes passes. With a cap of 100 and 90 bytes stored, a chunk of 10
  // is taken and one of 11 ends the transfer: returning less than n makes curl stop with a write
  // error, and tooLarge tells Perform the real cause.
  if (t->response.body.size() + n > t->maxBody) {
    t->tooLarge = true;
    return 0;
  }
  t->response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response begins (after a redirect or a 100 Continue): keep only the final one's headers.
    t->response.headers.clear();
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    // Splits at the first colon only, so a value may contain colons. Repeated names stay separate
    // entries in order of arrival.
    t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                     std::string(Trim(line.substr(colon + 1))));
  }
  // Lines that store nothing, such as the blank one that ends the headers, must also report n, or
  // curl fails the transfer.
  return n;
}

// A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK. curl also calls this while no
// data moves, roughly once a second, so an abort can take about that long to be noticed.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfer*>(user);
  return t->abort->load() || (t->cancelled && t->cancelled->load()) ? 1 : 0;
}

HttpResponse Fail(std::string error, std::string kind) {
  HttpResponse r;
  r.error = std::move(error);
  r.errorKind = std::move(kind);
  return r;
}

// Blocks the calling worker until the transfer ends. The checks before curl_easy_init return early
// because nothing needs freeing yet; after that, success and failure both run down to the clean-up
// at the end.
HttpResponse Perform(const HttpRequest& request, const std::string& caFile, const std::atomic<bool>& abort,
                     const std::atomic<bool>* cancelled) {
  if (std::string bad = CheckRequest(request); !bad.empty())
    return Fail("bad request: " + bad, "bad request");
  if (!CurlReady()) return Fail("curl could not be initialised", "curl could not be initialised");
  CURL* curl = curl_easy_init();
  if (!curl) return Fail("curl_easy_init failed", "curl_easy_init failed");

  Transfer t;
  t.abort = &abort;
  t.cancelled = cancelled;
  // A request can only lower the cap: 0 keeps 64 MiB, 1 MiB gives 1 MiB, and 100 MiB still gives
  // 64 MiB.
  if (request.maxBodyBytes > 0) t.maxBody = std::min(request.maxBodyBytes, kMaxBodyBytes);
  char detail[CURL_ERROR_SIZE] = {};
  long timeoutMs = request.timeoutMs;
  // curl takes a time-out of 0 as no limit, which would let a stalled server hold a worker.
  if (timeoutMs <= 0) {
    Log::Warningf("HttpClient: time-out {} ms for {} is not positive, using {} ms", timeoutMs,
                  Redacted(request.url), kDefaultTimeoutMs);
    timeoutMs = kDefaultTimeoutMs;
  }

  curl_slist* headers = nullptr;
  bool hasExpect = false;
  bool hasUserAgent = false;
  for (const auto& [name, value] : request.headers) {
    // A header given by the caller wins over the default set below, whatever the case of its name.
    hasExpect = hasExpect || EqualsNoCase(name, "Expect");
    hasUserAgent = hasUserAgent || EqualsNoCase(name, "User-Agent");
    // "Name;" is curl's way of sending a header with an empty value.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    // curl copies the text, so the temporary line may go. The list itself is not copied and must
    // last until the transfer is over.
    headers = curl_slist_append(headers, line.c_str());
  }
  // A name with nothing after the colon tells curl to leave out a header it would otherwise add.
  if (!hasExpect) headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // curl keeps this pointer, so the buffer must live as long as the handle.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  // Without this curl may use signals for time-outs, which does not work with transfers on several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  if (!hasUserAgent) curl_easy_setopt(curl, CURLOPT_USERAGENT, "idiom-ladder");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // curl leaves the progress callback uncalled by default; without this line neither Cancel nor
  // the destructor could stop a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    // Tells curl to expect no body; with only the method word changed it would wait for the bytes
    // that Content-Length announces.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    if (request.method == "POST") {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
    } else {
      curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // An empty POST comes through here too, since without POSTFIELDS curl would fetch the body
    // from its read callback.
    if (request.method == "POST" || !request.body.empty()) {
      // The explicit size lets a body contain NUL bytes; curl would otherwise measure it with
      // strlen.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      // curl does not copy these bytes; request outlives the transfer, so the pointer stays good.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    }
  }

  CURLcode code = curl_easy_perform(curl);
  // A 404 or 500 also counts as success here, since curl is not told to fail on HTTP errors.
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.response.status);
  } else {
    std::string kind = curl_easy_strerror(code);
    std::string text = kind;
    // Tested first because curl itself reports only a general write error for this case.
    if (t.tooLarge) {
      kind = "response body too large";
      text += ": response body larger than " + std::to_string(t.maxBody) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      text += abort ? ": the client was shut down" : ": the request was cancelled";
    } else if (detail[0] != '\0' && text != detail) {
      text += ": ";
      text += detail;
    }
    // Replaces the whole response, so no partial body or headers reach the caller.
    t.response = Fail(text, kind);
    if (code != CURLE_ABORTED_BY_CALLBACK && request.logFailure)
      Log::Warningf("HttpClient: {} {} failed: {}", request.method, Redacted(request.url), text);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // response is a member, not a local variable, so it would be copied without the explicit move.
  return std::move(t.response);
}

}  // namespace

struct HttpCall::Shared {
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};  // set (release) after `response` is written
  HttpResponse response;
};

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
  if (this != &other) {
    Cancel();
    shared_ = std::move(other.shared_);
  }
  return *this;
}

HttpCall::~HttpCall() {
  Cancel();
}

bool HttpCall::done() const {
  return shared_ && shared_->done.load(std::memory_order_acquire);
}

// The reference points into the shared block, so it must not be used after the call is cancelled,
// reassigned or destroyed.
const HttpResponse& HttpCall::response() const {
  static const HttpResponse kNone;
  return done() ? shared_->response : kNone;
}

// done() stays true afterwards, so the reply should be taken once.
HttpResponse HttpCall::Take() {
  return done() ? std::move(shared_->response) : HttpResponse{};
}

// The flag is raised before this side lets go. The worker has its own share of the block and sees
// the flag at its next check; this handle is then empty.
void HttpCall::Cancel() {
  if (!shared_) return;
  shared_->cancelled.store(true);
  shared_.reset();
}

std::string HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsNoCase(key, name)) return value;
  return {};
}

HttpClient::HttpClient() : ownPool_(std::make_unique<ThreadPool>()), pool_(ownPool_.get()) {
  state_ = std::make_shared<State>();
  CurlReady();
}

HttpClient::HttpClient(ThreadPool& pool) : pool_(&pool), state_(std::make_shared<State>()) {
  CurlReady();
}

HttpClient::~HttpClient() {
  const auto self = std::this_thread::get_id();
  {
    std::unique_lock lock(state_->mutex);
    state_->closing = true;
    state_->abort = true;
    // When a callback of ours destroys us, its own job is still counted as running; do not wait for it.
    state_->idle.wait(lock, [&] {
      // With two jobs running, one of them calling this destructor from its callback, 2 - 1 leaves
      // one to wait for. Called from outside any callback, mine is 0 and both must finish.
      int mine = static_cast<int>(std::count(state_->inCallback.begin(), state_->inCallback.end(), self));
      return state_->running - mine == 0;
    });
  }
  // ownPool_ goes now: it drops the jobs that never started (they would have returned at once).
}

void HttpClient::SetCaFile(std::string path) {
  std::lock_guard lock(state_->mutex);
  state_->caFile = std::move(path);
}

void HttpClient::Get(const std::string& url, Callback done) {
  HttpRequest request;
  request.url = url;
  Send(std::move(request), std::move(done));
}

void HttpClient::Post(const std::string& url, std::string body, HttpHeaders headers, Callback done) {
  HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.body = std::move(body);
  request.headers = std::move(headers);
  Send(std::move(request), std::move(done));
}

HttpCall HttpClient::Start(HttpRequest request, WorkerStep onWorker) {
  auto shared = std::make_shared<HttpCall::Shared>();
  // Goes with the last copy of the callback: when the client drops the request without calling back
  // (it shut down first), the call still ends, with an error, so that nobody waits for ever.
  struct Ending {
    std::shared_ptr<HttpCall::Shared> call;
    ~Ending() {
      // Does nothing after a normal reply. If onWorker throws something other than a
      // std::exception, the callback ends before setting done, and this completes the call
      // instead.
      if (call->done.load(std::memory_order_acquire)) return;
      call->response = Fail("the request was dropped: the HTTP client shuts down", "the client shuts down");
      call->done.store(true, std::memory_order_release);
    }
  };
  std::shared_ptr<Ending> ending(new Ending{shared});  // made in place: a copy would end the call at once
  // Points at the flag but shares ownership of the whole block, so the flag outlives a dropped
  // handle.
  CancelFlag cancelled(shared, &shared->cancelled);
  Enqueue(
      std::move(request),
      [ending, onWorker = std::move(onWorker)](HttpResponse response) {
        HttpCall::Shared& call = *ending->call;
        if (call.cancelled.load()) return;  // nobody is left to read it
        if (onWorker) {
          try {
            onWorker(response);
          } catch (const std::exception& e) {
            response.error = std::string("the reply could not be processed: ") + e.what();
            response.errorKind = "the reply could not be processed";
          }
        }
        call.response = std::move(response);
        call.done.store(true, std::memory_order_release);
      },
      std::move(cancelled));
  return HttpCall(std::move(shared));
}

void HttpClient::Send(HttpRequest request, Callback done) {
  Enqueue(std::move(request), std::move(done), nullptr);
}

void HttpClient::Enqueue(HttpRequest request, Callback done, CancelFlag cancelled) {
  std::string caFile;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->closing) {
      Log::Warningf("HttpClient: {} {} sent while the client shuts down, dropped", request.method,
                    Redacted(request.url));
      return;
    }
    // Copied per request, so a later SetCaFile does not affect requests already queued.
    caFile = state_->caFile;
  }
  pool_->Enqueue([state = state_, request = std::move(request), done = std::move(done),
                  caFile = std::move(caFile), cancelled = std::move(cancelled)]() mutable {
    if (cancelled && cancelled->load()) return;  // given up before it started
    {
      // Testing closing and raising running under one lock leaves no gap: either the destructor
      // sees this job counted, or the job sees closing and returns.
      std::lock_guard lock(state->mutex);
      if (state->closing) return;
      ++state->running;
    }
    // A guard, so that the count also falls when the callback throws. It is declared before Leave
    // and thus destroyed after it: the thread id leaves the list before running drops.
    struct Finish {
      State& s;
      ~Finish() {
        {
          std::lock_guard lock(s.mutex);
          --s.running;
        }
        s.idle.notify_all();
      }
    } finish{*state};

    HttpResponse response = Perform(request, caFile, state->abort, cancelled.get());
    if (state->abort || !done) return;  // aborted by the destructor: nobody is left to tell

    const auto self = std::this_thread::get_id();
    {
      std::lock_guard lock(state->mutex);
      // Must be listed before done runs, or a callback that destroys the client would wait for its
      // own job.
      state->inCallback.push_back(self);
    }
    struct Leave {
      State& s;
      std::thread::id id;
      ~Leave() {
        std::lock_guard lock(s.mutex);
        s.inCallback.erase(std::find(s.inCallback.begin(), s.inCallback.end(), id));
      }
    } leave{*state, self};
    done(std::move(response));
  });
}

}  // namespace engine
