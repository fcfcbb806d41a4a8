/*
 * Appends each call as one JSON line, opening and closing the file every time, so a line is
 * written out before the next call begins.
 */
#include "telemetry/analytics_sink.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"

namespace KorvexGames::Tracking {

AnalyticsSink::AnalyticsSink(std::filesystem::path file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

void AnalyticsSink::Record(const std::string& call, nlohmann::json fields) {
  if (!fields.is_object()) fields = nlohmann::json::object();
  nlohmann::json line = {{"time", engine::Clock::Get().UtcMillis()}, {"library", name_}, {"call", call}};
  // Merged last, so a field named time, library or call replaces the value set above.
  line.update(fields);
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  // Invalid UTF-8 in a value is replaced here instead of making dump throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out && !failed_) {
    failed_ = true;
    engine::Log::Warning("[Tracking] cannot write " + file_.string() + "; the " + name_ +
                         " events are not kept");
  }
}

}  // namespace KorvexGames::Tracking
