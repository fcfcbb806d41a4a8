/*
 * Turns error log messages into posts. DoSomething builds the device header and hooks the log
 * listener. The listener filters by type, thread and switch, then AddError applies the gap,
 * duplicate and count limits before posting.
 */
#include "telemetry/error_report.hpp"

#include "engine/platform/clock.hpp"

namespace KorvexGames::Net {

ErrorReport::ErrorReport(HttpReport& channel, Settings settings)
    : channel_(channel), settings_(std::move(settings)) {}

ErrorReport::~ErrorReport() {
  // The listener captures this, so it must be gone before the object is.
  if (listener_) engine::Log::RemoveListener(listener_);
}

void ErrorReport::DoSomething() {
  Init();
  if (!listener_)
    listener_ = engine::Log::AddListener([this](const engine::LogMessage& m) { CSLogErrorHandler(m); });
  engine::Log::Info("错误日志汇报系统初始化");
}

void ErrorReport::Init() {
  // Forgetting what was reported lets the same errors be sent again after another Init.
  errDic_.clear();
  stackTraces_.clear();
  // The phone's IMEI has no place here: the line stays, empty, so the servers read the same layout.
  userInfo_ = "APPIdentifier:" + settings_.packageId + "\nAppVersion:" + settings_.appVersion +
              "\nUDID:" + settings_.udid + "\nIDFA:" + settings_.idfa + "\nIMEI:";
}

void ErrorReport::CSLogErrorHandler(const engine::LogMessage& message) {
  if (message.type != engine::LogType::Error || !message.mainThread) return;
  if (!settings_.switchedOn || !settings_.switchedOn()) return;
  AddError(message.text, message.stackTrace);
}

void ErrorReport::AddError(const std::string& condition, const std::string& stackTrace) {
  auto& clock = engine::Clock::Get();
  const engine::LocalDateTime now = clock.Now();
  // The gap runs from the last message handled, sent or not: with 0.1 s, errors at 0, 0.06 and
  // 0.12 s yield only the first.
  bool skip = handledOne_ && now.TotalSecondsSince(lastPostTime_) < messageUpdateSendInterval;
  skip = skip || errDic_.contains(condition) || stackTraces_.contains(stackTrace);
  skip = skip || errDic_.size() >= kMaxConditions;
  const int64_t minute = clock.UtcMillis() / 60000;
  // The count restarts when the UTC minute changes; it is not a sliding 60 seconds.
  if (minute != minuteStart_) {
    minuteStart_ = minute;
    sentThisMinute_ = 0;
  }
  skip = skip || sentThisMinute_ >= kMaxReportsPerMinute;
  handledOne_ = true;
  lastPostTime_ = now;
  if (skip) return;

  errDic_.emplace(condition, stackTrace);
  stackTraces_.insert(stackTrace);
  ++sentThisMinute_;
  const std::string text = userInfo_ + "\nTime:" + now.ToString() + "\nErrorCondition:" + condition +
                           "\nErrorStackTrace" + stackTrace + "\n";
  // The report itself carries device ids: the log names only what went wrong.
  engine::Log::Info("错误日志汇报:" + condition);
  channel_.HttpPost(settings_.url, text, timeOut);
}

}  // namespace KorvexGames::Net
