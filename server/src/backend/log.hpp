#pragma once
// Structured log lines, one JSON object per line on standard error. Callers pass only what is safe to
// keep: routes, statuses, durations, counts; never device ids, tokens, addresses or request bodies.
#include <nlohmann/json.hpp>
#include <string_view>

namespace backend {

enum class LogLevel { Info, Warning, Error };

class Logger {
 public:
  virtual ~Logger() = default;
  virtual void Write(LogLevel level, std::string_view event, const nlohmann::json& fields) = 0;
};

// Writes to standard error, at or above `minimum`.
class StderrLogger final : public Logger {
 public:
  explicit StderrLogger(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
  void Write(LogLevel level, std::string_view event, const nlohmann::json& fields) override;

 private:
  LogLevel minimum_;
};

}  // namespace backend
