/*
 * Keeps one unowned pointer to the event channel, which must outlive its use.
 */
#include "telemetry/event_report.hpp"

namespace KorvexGames::Net {

namespace {
EventReport* gInstance = nullptr;
}

EventReport* EventReport::GetInstance() {
  return gInstance;
}

void EventReport::Install(EventReport* report) {
  gInstance = report;
}

}  // namespace KorvexGames::Net
