#pragma once
// The event channel of the game's own tracker: each event's JSON text goes to the event endpoint (an
// address ending in "event", from the configuration).
#include <string>

#include "telemetry/http_report.hpp"

namespace KorvexGames::Net {

class EventReport : public HttpReport {
 public:
  EventReport(engine::HttpClient& client, std::string eventUrl) : HttpReport(client) {
    severUrl = std::move(eventUrl);
  }

  // The run's event channel (installed by the composition root); null when there is none.
  static EventReport* GetInstance();
  static void Install(EventReport* report);

  void Init(const std::string& _severUrl) { severUrl = _severUrl; }
  void SendEvent(const std::string& condition) { HttpPost(severUrl, condition, timeOut); }
};

}  // namespace KorvexGames::Net
