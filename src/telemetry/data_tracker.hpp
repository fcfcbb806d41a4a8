#pragma once
// A tracker receives every game event that DataTrackingManager sends.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KorvexGames::Tracking {

// Event parameters in the order given; none at all is std::nullopt.
using Parameters = std::vector<std::pair<std::string, std::string>>;

class DataTracker {
 public:
  virtual ~DataTracker() = default;
  virtual void init(const std::string& parameters) = 0;
  virtual void trackEvent(const std::string& eventName, const std::string& label,
                          const std::optional<Parameters>& parameters) = 0;
  virtual void trackLevel(const std::string& type, const std::string& level) = 0;
};

}  // namespace KorvexGames::Tracking
