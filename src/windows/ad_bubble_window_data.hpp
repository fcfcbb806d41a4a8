#pragma once
// What the ad-bubble gift window is handed: the kind of gift. Each ad bubble keeps one.
#include "windows/ad_bubble_type.hpp"
#include "windows/ui_event_data.hpp"

class AdBubbleWindowData : public UIEventData {
 public:
  AdBubbleType type = AdBubbleType::gold;
};
