/*
 * Turns each event at or above the minimum level into one JSON object and writes it to standard
 * error as a single flushed line.
 */
#include "backend/log.hpp"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace backend {

void StderrLogger::Write(LogLevel level, std::string_view event, const nlohmann::json& fields) {
  if (level < minimum_) return;
  nlohmann::json line = nlohmann::json::object();
  line["ts"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  line["level"] = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
  line["event"] = event;
  // Copied last, so a field named ts, level or event replaces the value set above.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  // Invalid UTF-8 is replaced; the default handler would throw out of the log call.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  static std::mutex mutex;  // one line at a time from the server's threads
  std::lock_guard lock(mutex);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace backend
