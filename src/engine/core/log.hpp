#pragma once
// The engine's log: three levels over spdlog, plus a log-message notification that listeners on the
// main thread receive for every message logged there (messages from other threads are queued and
// delivered at the start of the next frame).
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Information, Warning, Error };

struct LogMessage {
  std::string text;
  std::string stackTrace;
  LogType type = LogType::Information;
  bool mainThread = true;  // false for a message logged on another thread (delivered a frame later)
};

class Log {
 public:
  using Listener = std::function<void(const LogMessage&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogType type, std::string_view text);

  template <typename... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
  }

  // Listeners are called on the main thread. Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  static void ClearListeners();

  // The thread that calls this becomes the main thread (the engine does it when it is created).
  static void SetMainThread();
  static bool IsMainThread();
  // Delivers messages queued by other threads; the frame loop calls it once per frame.
  static void DeliverQueued();

  // Keeps the last messages in memory (tests assert on them). 0 switches it off.
  static void SetHistoryLimit(size_t limit);
  static std::vector<LogMessage> History();
  static bool HistoryContains(std::string_view needle);
  static void ClearHistory();

  // Silences the console sink (tests that log on purpose); listeners and history still see everything.
  static void SetConsoleLevel(LogType minimum);
};

}  // namespace engine
