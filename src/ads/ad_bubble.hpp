#pragma once
// The drifting ad bubble: a button with an image on the play screen. Init(type) shows the picture of
// the gift type; a tap opens the gift window with the bubble's record and hides the bubble.
// Template keys: "bubbles": [gold picture, lives picture] (resource paths).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "windows/ad_bubble_window_data.hpp"

namespace engine {
class Button;
class Image;
}  // namespace engine

class ADBubble : public engine::ComponentT<ADBubble> {
 public:
  ADBubble() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("bubbles", &ADBubble::bubbles, ReadPictures)};
  }
  void Awake() override;

  void Init(AdBubbleType type);
  // The tap: the gift window with this bubble's record, then ADBubbleManager hides the bubble.
  void OnClick();

  engine::Image* img = nullptr;
  engine::Button* clock = nullptr;
  std::vector<std::string> bubbles{"Sprites/ads/bubble_gold", "Sprites/ads/bubble_lives"};
  AdBubbleType type = AdBubbleType::gold;
  AdBubbleWindowData data;

 private:
  // Exactly two pictures.
  static void ReadPictures(ADBubble& self, const engine::PropertyReader& in, std::string_view key);
};
