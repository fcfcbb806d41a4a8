#pragma once
// The gift window of the ad bubble: a small gift of ingots (5-10) or lives (1-3) drawn when it opens,
// taken as it is with the close button or doubled by watching a video; a native ad under it.
// Nodes, found in Awake below the window's root:
//   "WindowContent/CloseButton"        Button  take the gift once and close
//   "WindowContent/Body/VideoButton"   Button  a video, then twice the gift
//   "WindowContent/TitlePlaque/Title"  Text    "恭喜获得{0}元宝" / "恭喜获得{0}体力"
//   "WindowContent/Body/Reward"        Image   the gift's picture
//   "WindowContent/Body/Native"        the rectangle of the native ad
// Template key: "sprites": [ingots picture, lives picture].
#include <string>
#include <vector>

#include "windows/ad_bubble_type.hpp"
#include "windows/window_base.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class AdBubbleWindow : public engine::ComponentT<AdBubbleWindow, WindowBase> {
 public:
  AdBubbleWindow() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("sprites", &AdBubbleWindow::sprites, ReadPictures)};
  }
  void Awake() override;
  void OnInit() override;
  using WindowBase::OnShow;
  void OnShow(const UIEventData& data) override;

  void OnCloseButton();
  void OnVideoButton();
  // Adds n of the gift with its toast.
  void Grant(int n);
  void Close();

  engine::Button* closeButton = nullptr;
  engine::Button* videoButton = nullptr;
  engine::Text* title = nullptr;
  engine::Image* rewardImage = nullptr;
  engine::Node* native = nullptr;
  std::vector<std::string> sprites{"Sprites/ads/gift_gold", "Sprites/ads/gift_lives"};
  AdBubbleType type = AdBubbleType::gold;
  int reward = 0;

 private:
  engine::Task ShowNativeWhenOpen();
  engine::TaskHandle nativeTask_;

 private:
  // Exactly two pictures.
  static void ReadPictures(AdBubbleWindow& self, const engine::PropertyReader& in, std::string_view key);
};
