/*
 * Writes a message to an spdlog console logger, keeps it in a bounded in-memory history and hands
 * it to listeners. The settings, history, queue and listeners sit in one shared struct behind one
 * mutex. A message written on the main thread reaches listeners before Write returns, while one
 * from another thread waits until DeliverQueued runs. DeliverQueued calls listeners on its own
 * caller's thread, so it belongs on the main thread.
 */
#include "engine/core/log.hpp"

#include <execinfo.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // guards everything below; never held while calling a listener
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  std::vector<LogMessage> queued;
  std::deque<LogMessage> history;
  size_t historyLimit = 2000;
  std::thread::id mainThread = std::this_thread::get_id();
  std::shared_ptr<spdlog::logger> logger;
};

// Built on first use, so the thread that gets here first counts as the main one until
// SetMainThread is called.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::logger& Logger() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.logger) {
    s.logger = spdlog::stderr_color_mt("idiom-ladder");
    s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] [t%t] %v");  // %t: the thread a line came from
  }
  return *s.logger;
}

// The calling stack, one frame a line, for error messages (the error report sends it along).
std::string StackTrace() {
  void* frames[32];
  int n = backtrace(frames, 32);
  char** names = backtrace_symbols(frames, n);
  std::string out;
  for (int i = 2; i < n; ++i) {  // skip this function and Log::Write
    out += names ? names[i] : "?";
    out += '\n';
  }
  // backtrace_symbols returns a single malloc block, so this frees the strings along with the
  // array.
  std::free(names);
  return out;
}

void Notify(const LogMessage& message) {
  // Listeners are copied under the lock and called after it, so one may log or remove itself
  // without deadlocking on the mutex. One removed during this round can still get the message.
  std::vector<Log::Listener> listeners;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
  }
  for (auto& l : listeners) l(message);
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogType::Information, text);
}
void Log::Warning(std::string_view text) {
  Write(LogType::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogType::Error, text);
}

void Log::Write(LogType type, std::string_view text) {
  auto& logger = Logger();
  switch (type) {
    case LogType::Information:
      logger.info("{}", text);
      break;
    case LogType::Warning:
      logger.warn("{}", text);
      break;
    case LogType::Error:
      logger.error("{}", text);
      break;
  }
  // The trace is taken here because a queued message reaches its listeners later, from a different
  // stack.
  LogMessage message{std::string(text), type == LogType::Error ? StackTrace() : std::string(), type};
  // Asked before the block below takes the lock, since IsMainThread locks the same non-recursive
  // mutex.
  bool main = IsMainThread();
  message.mainThread = main;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.historyLimit > 0) {
      s.history.push_back(message);
      while (s.history.size() > s.historyLimit) s.history.pop_front();
    }
    if (!main) {
      s.queued.push_back(message);
      return;
    }
  }
  Notify(message);
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids only count up, so removing a stale id cannot hit a newer listener.
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::ClearListeners() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.clear();
}

void Log::SetMainThread() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.mainThread = std::this_thread::get_id();
}

bool Log::IsMainThread() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.mainThread == std::this_thread::get_id();
}

void Log::DeliverQueued() {
  std::vector<LogMessage> queued;
  {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The swap empties the shared queue at once; what other threads add while listeners run waits
    // for the next call.
    queued.swap(s.queued);
  }
  for (auto& m : queued) Notify(m);
}

void Log::SetHistoryLimit(size_t limit) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Lowering the limit drops the oldest messages at once.
  s.historyLimit = limit;
  while (s.history.size() > limit) s.history.pop_front();
}

std::vector<LogMessage> Log::History() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return {s.history.begin(), s.history.end()};
}

bool Log::HistoryContains(std::string_view needle) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  for (auto& m : s.history)
    if (m.text.find(needle) != std::string::npos) return true;
  return false;
}

void Log::ClearHistory() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.history.clear();
}

void Log::SetConsoleLevel(LogType minimum) {
  auto& logger = Logger();
  switch (minimum) {
    case LogType::Information:
      logger.set_level(spdlog::level::info);
      break;
    case LogType::Warning:
      logger.set_level(spdlog::level::warn);
      break;
    case LogType::Error:
      logger.set_level(spdlog::level::err);
      break;
  }
}

}  // namespace engine
