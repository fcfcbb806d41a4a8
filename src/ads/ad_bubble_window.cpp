/*
 * Offers a random gift of lives or ingots, granted once when the window is closed or doubled after
 * a reward video. OnShow picks the type and amount, and both buttons later pay out from those
 * stored values through Grant and then Close. A native ad is placed over the window by a delayed
 * coroutine, which Close has to stop before it hides the ad.
 */
#include "ads/ad_bubble_window.hpp"

#include <nlohmann/json.hpp>

#include "ads/ad_manager.hpp"
#include "ads/puzzle_ad_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/json_source.hpp"
#include "engine/ui/button.hpp"
#include "player/coins_system.hpp"
#include "player/game_needs.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "util/text_format.hpp"
#include "windows/ad_bubble_window_data.hpp"
#include "windows/ui_manager.hpp"

void AdBubbleWindow::ReadPictures(AdBubbleWindow& self, const engine::PropertyReader& in,
                                  std::string_view key) {
  std::vector<std::string> pictures;
  if (engine::FromJson(*in.Find(key), pictures, in.where()) && pictures.size() == 2)
    self.sprites = pictures;
  else
    engine::Log::Warning(in.where() + ": AdBubbleWindow 'sprites' needs two pictures");
}

void AdBubbleWindow::Awake() {
  WindowBase::Awake();
  // A missing node is logged and its pointer stays unset; the later steps check for that, so the
  // rest of the window still works.
  auto find = [this](const char* path) {
    engine::Node* n = node()->Find(path);
    if (!n)
      engine::Log::Error("load error: AdBubbleWindow at '" + node()->Path() + "' has no '" + path + "'");
    return n;
  };
  if (auto* n = find("WindowContent/CloseButton")) closeButton = n->GetComponent<engine::Button>();
  if (auto* n = find("WindowContent/Body/VideoButton")) videoButton = n->GetComponent<engine::Button>();
  if (auto* n = find("WindowContent/TitlePlaque/Title")) title = n->GetComponent<engine::Text>();
  if (auto* n = find("WindowContent/Body/Reward")) rewardImage = n->GetComponent<engine::Image>();
  native = find("WindowContent/Body/Native");
}

void AdBubbleWindow::OnInit() {
  // The listeners capture a raw pointer to the window, and the weak token tells them whether it
  // still exists.
  std::weak_ptr<void> life = LifeToken();
  if (closeButton)
    closeButton->onClick.AddListener([this, life] {
      if (!life.expired()) OnCloseButton();
    });
  if (videoButton)
    videoButton->onClick.AddListener([this, life] {
      if (!life.expired()) OnVideoButton();
    });
}

void AdBubbleWindow::OnShow(const UIEventData& data) {
  const auto* gift = dynamic_cast<const AdBubbleWindowData*>(&data);
  // Data of another kind falls back to a gold gift.
  type = gift ? gift->type : AdBubbleType::gold;
  const size_t i = static_cast<size_t>(type);
  if (rewardImage && i < sprites.size()) rewardImage->SetSprite(sprites[i]);
  if (type == AdBubbleType::lives) {
    reward = engine::Random::Range(1, 4);
    if (title) title->SetText(Format("恭喜获得{0}体力", reward));
  } else {
    reward = engine::Random::Range(5, 11);
    if (title) title->SetText(Format("恭喜获得{0}元宝", reward));
  }
  // The native ad goes over its rectangle once the window has grown to full size: during the opening
  // animation the rectangle is still scaled towards the window's centre.
  StopCoroutine(nativeTask_);
  if (native) nativeTask_ = StartCoroutine(ShowNativeWhenOpen());
}

engine::Task AdBubbleWindow::ShowNativeWhenOpen() {
  co_await engine::WaitForSeconds(UIManager::kScaleInDuration);
  if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->showNative(native, 0, 0, "AdBubble");
}

void AdBubbleWindow::OnCloseButton() {
  // Closing still pays the single reward; only the doubling depends on the video.
  Grant(reward);
  Close();
}

void AdBubbleWindow::OnVideoButton() {
  PuzzleADManager* ads = PuzzleADManager::Instance();
  if (!ads) return;
  std::weak_ptr<void> life = LifeToken();
  // The position name carries the gift type, for example "AdBubble_lives".
  const std::string position = std::string("AdBubble_") + (type == AdBubbleType::lives ? "lives" : "gold");
  // The reward is paid inside the callback, so a reward of 3 becomes 6 only when the callback
  // runs. Until then nothing is granted and the window stays open. The window may be destroyed in
  // the meantime, hence the token check.
  ads->ShowRewardVideo(position, [this, life] {
    if (life.expired()) return;
    Grant(reward * 2);
    Close();
  });
}

// Without the player's systems the gift is logged and dropped with no tip, and the callers close
// the window all the same.
void AdBubbleWindow::Grant(int n) {
  Main* main = Main::instance;
  if (type == AdBubbleType::lives) {
    if (!main || !main->livesSystem) {
      engine::Log::Warning("AdBubbleWindow: no lives to add to");
      return;
    }
    // AddLife reports whether lives were added; when it returns false the tip says they are full
    // instead of showing an amount.
    GameNeeds::Get().ShowTips(main->livesSystem->AddLife(n) ? "体力+" + std::to_string(n)
                                                            : std::string("体力已满"));
  } else {
    if (!main || !main->coinsSystem) {
      engine::Log::Warning("AdBubbleWindow: no ingots to add to");
      return;
    }
    main->coinsSystem->BuyCoins(n);
    GameNeeds::Get().ShowTips("元宝+" + std::to_string(n));
  }
}

void AdBubbleWindow::Close() {
  // Closing during the opening animation would otherwise leave the wait running, and the ad would
  // appear after the window had gone.
  StopCoroutine(nativeTask_);
  if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->hideNative();
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::AdBubbleWindow);
}
