#pragma once
// The popup windows of the game. A value's name is also the name of its template under
// UI/Windows/ and the text the window manager logs ("没有TypeRankWindow").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class WindowType : int32_t {
  WheelWindow = 0,
  GameEndWindow = 1,
  BuyLivesWindow = 2,
  BuyPropsWindow = 3,
  UpgradeWindow = 4,
  FameWindow = 5,
  ExplainWindow = 6,
  CongratulationsWindow = 7,
  AdBubbleWindow = 8,
  TipsWindow = 9,
  RankWindow = 10,
};

// Every value, in value order.
inline constexpr WindowType kAllWindowTypes[] = {
    WindowType::WheelWindow,    WindowType::GameEndWindow,
    WindowType::BuyLivesWindow, WindowType::BuyPropsWindow,
    WindowType::UpgradeWindow,  WindowType::FameWindow,
    WindowType::ExplainWindow,  WindowType::CongratulationsWindow,
    WindowType::AdBubbleWindow, WindowType::TipsWindow,
    WindowType::RankWindow,
};

// "WheelWindow" for WindowType::WheelWindow; a number outside the enumeration prints as its number.
std::string WindowTypeName(WindowType type);
// The value of a name ("RankWindow"); nothing for an unknown name.
std::optional<WindowType> WindowTypeFromName(std::string_view name);
