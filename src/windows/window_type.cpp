/*
 * Converts window types to their names and back through one table indexed by the enumeration's
 * value.
 */
#include "windows/window_type.hpp"

#include <array>

namespace {

// The order must follow the values of WindowType: entry 4 is "UpgradeWindow" because UpgradeWindow
// = 4.
constexpr std::array<std::string_view, 11> kNames = {
    "WheelWindow",    "GameEndWindow", "BuyLivesWindow", "BuyPropsWindow",
    "UpgradeWindow",  "FameWindow",    "ExplainWindow",  "CongratulationsWindow",
    "AdBubbleWindow", "TipsWindow",    "RankWindow",
};

}  // namespace

std::string WindowTypeName(WindowType type) {
  const auto index = static_cast<int32_t>(type);
  if (index >= 0 && index < static_cast<int32_t>(kNames.size()))
    return std::string(kNames[static_cast<size_t>(index)]);
  return std::to_string(index);  // a number outside the enumeration prints as itself
}

std::optional<WindowType> WindowTypeFromName(std::string_view name) {
  // The match is exact and case-sensitive; "RankWindow" is found at index 10.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<WindowType>(i);
  return std::nullopt;
}
