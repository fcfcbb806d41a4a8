/*
 * Shows the player's lives with the countdown to the next one, and offers a refill for watching a
 * video. OnInit subscribes to the lives system, whose ticks rewrite the countdown and whose finish
 * also refreshes the count. The count itself is read from the key-value store. OnDestroy ends the
 * subscription, since both callbacks hold this window.
 */
#include "windows/buy_lives_window.hpp"

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "player/game_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "util/text_format.hpp"
#include "windows/shop_needs.hpp"

void BuyLivesWindow::Awake() {
  TitledWindow::Awake();
  CloseBtn = closeButton;
  ADRecover = engine::RequireChild<engine::Button>(this, "WindowContent/Body/ADRecover");
  Lives = engine::RequireChild<engine::Text>(this, "WindowContent/Body/Lives");
  Recoverprogress = engine::RequireChild<engine::Text>(this, "WindowContent/Body/Recoverprogress");
}

void BuyLivesWindow::OnInit() {
  TitledWindow::OnInit();  // CloseBtn closes the window
  if (ADRecover) ADRecover->onClick.AddListener([this] { ADRecoverHandler(); });
  livesSystem_ = Main::instance ? Main::instance->livesSystem : nullptr;
  if (!livesSystem_) {
    engine::Log::Error("BuyLivesWindow: no lives system to follow (Main is missing)");
    return;
  }
  // The token lets later code tell whether the lives system still exists, as livesSystem_ is a
  // bare pointer.
  livesLife_ = livesSystem_->LifeToken();
  subscription_ = livesSystem_->Subscribe([this](TimeSpan left, int lives) { CountdownUpdated(left, lives); },
                                          [this](int lives) { CountdownFinished(lives); });
}

void BuyLivesWindow::OnDestroy() {
  // Unsubscribes only while the lives system is alive and a subscription was made; 0 stands for
  // none, as when OnInit found no lives system.
  if (LivesSystem* lives = LiveLivesSystem(); lives && subscription_) lives->Unsubscribe(subscription_);
  subscription_ = 0;
}

void BuyLivesWindow::ShowLives() {
  if (Lives)
    Lives->SetText(Format("{0}/{1}", engine::KeyValueStore::Default().GetInt(LivesSystem::kLivesKey),
                          GameplayConstants::MaxLives));
}

void BuyLivesWindow::OnShow() {
  ShowLives();
}

void BuyLivesWindow::ADRecoverHandler() {
  // With lives already full, the player gets a tip and no video is started.
  if (engine::KeyValueStore::Default().GetInt(LivesSystem::kLivesKey) >= GameplayConstants::MaxLives) {
    GameNeeds::Get().ShowTips(kLivesFullTips);
    return;
  }
  std::weak_ptr<void> alive = LifeToken();
  ShopNeeds::Get().ShowRewardVideo(kRewardKey, [this, alive] {
    // The video may end after this window is gone, so the token is tested before any member is
    // touched.
    if (alive.expired()) return;
    if (LivesSystem* lives = LiveLivesSystem())
      lives->RefillLives();
    else
      engine::Log::Error("BuyLivesWindow: the video closed but there is no lives system to refill");
    WindowClose();
  });
}

std::string BuyLivesWindow::CountdownText(TimeSpan timeLeft) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeLeft).count();
  // A negative time counts as 0. For 754 seconds the text shows 12 and 34; for 65 seconds D2 pads
  // it to 01 and 05.
  const long long total = seconds < 0 ? 0 : seconds;
  return Format("还需要<color=#DA2A01>{0:D2}分{1:D2}</color>秒自动增加一点体力", (total / 60) % 60,
                total % 60);
}

void BuyLivesWindow::CountdownUpdated(TimeSpan timeLeft, int lives) {
  (void)lives;
  if (Recoverprogress) Recoverprogress->SetText(CountdownText(timeLeft));
}

void BuyLivesWindow::CountdownFinished(int lives) {
  (void)lives;
  if (Recoverprogress) Recoverprogress->SetText("<size=50>体力已满</size>");
  // The count is read again from the store; the lives argument is not used.
  ShowLives();
}
