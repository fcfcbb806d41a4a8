#pragma once
// Forwards the game's error log lines to the error endpoint (an address ending in "MusicError"),
// each with a device header, while the remote configuration switches it on.
//
// A message is reported only when it is an error logged on the main thread, at least
// messageUpdateSendInterval seconds after the previous message handled (so a burst yields its first),
// and neither its condition nor its stack trace has been reported in this run. Beyond that, the table
// of reported conditions is capped and so are the reports per minute, so a flood of distinct errors
// cannot grow memory or traffic without bound. The device header carries the engine's device id and
// the per-install android-id stand-in, never a phone identifier; the log names only the condition.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/local_date_time.hpp"
#include "telemetry/http_report.hpp"

namespace KorvexGames::Net {

class ErrorReport {
 public:
  static constexpr size_t kMaxConditions = 256;
  static constexpr int kMaxReportsPerMinute = 10;

  struct Settings {
    std::string url;                   // the error endpoint
    std::function<bool()> switchedOn;  // the remote configuration's shouldOpenErrorReport()
    std::string packageId, appVersion, udid, idfa;
  };

  ErrorReport(HttpReport& channel, Settings settings);
  ~ErrorReport();
  ErrorReport(const ErrorReport&) = delete;
  ErrorReport& operator=(const ErrorReport&) = delete;

  // Builds the device header and subscribes to the log.
  void DoSomething();
  void Init();

  void CSLogErrorHandler(const engine::LogMessage& message);
  void AddError(const std::string& condition, const std::string& stackTrace);

  float messageUpdateSendInterval = 0.1f;
  int timeOut = HttpReport::kDefaultTimeOut;
  const std::string& userInfo() const { return userInfo_; }
  size_t reported() const { return errDic_.size(); }

 private:
  HttpReport& channel_;
  Settings settings_;
  int listener_ = 0;
  std::string userInfo_;
  std::map<std::string, std::string> errDic_;
  std::set<std::string> stackTraces_;
  engine::LocalDateTime lastPostTime_{};
  bool handledOne_ = false;
  int64_t minuteStart_ = 0;
  int sentThisMinute_ = 0;
};

}  // namespace KorvexGames::Net
