/*
 * Shows the lives count and the countdown, opens the lives shop and flies the life icon. Awake
 * finds the nodes; Start then subscribes to the lives system, whose two callbacks rewrite both
 * texts until OnDestroy unsubscribes. A missing text is reported once in Awake and skipped
 * afterwards, so the rest of the bar keeps working.
 */
#include "player/buy_lives_bar.hpp"

#include <type_traits>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "player/game_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "util/text_format.hpp"

namespace {

// Finds a node, or a component on it, by name and returns null after reporting a miss. The report
// carries the component's class name only when the node exists but lacks that component.
template <class T>
T* FindByName(const engine::Component* self, const char* name) {
  engine::Node* found = self->node() ? self->node()->FindDeep(name) : nullptr;
  // Decided at compile time, so GetComponent is not instantiated for Node itself.
  if constexpr (std::is_same_v<T, engine::Node>) {
    if (!found) engine::ReportMissingReference(self->node(), name, {});
    return found;
  } else {
    T* component = found ? found->GetComponent<T>() : nullptr;
    if (!component)
      engine::ReportMissingReference(self->node(), name, found ? engine::ComponentClassName(typeid(T)) : "");
    return component;
  }
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

void BuyLivesBar::Awake() {
  numLivesText = FindByName<engine::Text>(this, "numLivesText");
  timeToNextLifeText = FindByName<engine::Text>(this, "timeToNextLifeText");
  live = FindByName<engine::Node>(this, "live");
  if (live) live->SetActive(false);
}

void BuyLivesBar::Start() {
  lives_ = Main::instance ? Main::instance->livesSystem : nullptr;
  if (!lives_) {
    engine::Log::Errorf("BuyLivesBar at '{}': no LivesSystem to show", node()->Path());
    return;
  }
  livesToken_ = lives_->LifeToken();
  subscription_ = lives_->Subscribe([this](TimeSpan left, int lives) { OnCountdownUpdated(left, lives); },
                                    [this](int lives) { OnCountdownFinished(lives); });
  // Sets only the count; the countdown text waits for the first callback.
  ShowLives(lives_->GetLives());
}

void BuyLivesBar::OnDestroy() {
  // The token tells whether the lives system still exists; if it went first, the raw pointer must
  // not be touched.
  if (lives_ && !livesToken_.expired()) lives_->Unsubscribe(subscription_);
  lives_ = nullptr;
}

std::string BuyLivesBar::CountdownText(TimeSpan timeLeft) {
  // The division drops fractions of a second. A span of 3725 s is 62 minutes and 5 seconds; 62 %
  // 60 leaves 2, so the text is "02:05".
  const int64_t seconds = timeLeft.count() / engine::LocalDateTime::kTicksPerSecond;
  return Format("{0:D2}:{1:D2}", seconds / 60 % 60, seconds % 60);
}

void BuyLivesBar::ShowLives(int lives) {
  SetText(numLivesText, Format("{0}", lives));
}

void BuyLivesBar::OnCountdownUpdated(TimeSpan timeLeft, int lives) {
  SetText(timeToNextLifeText, CountdownText(timeLeft));
  ShowLives(lives);
}

void BuyLivesBar::OnCountdownFinished(int lives) {
  SetText(timeToNextLifeText, kFullText);
  ShowLives(lives);
}

void BuyLivesBar::OnBuyClick() {
  LivesSystem* lives = lives_ && !livesToken_.expired() ? lives_ : nullptr;
  // Covers a click before Start has run, or after the system the bar subscribed to has gone.
  if (!lives && Main::instance) lives = Main::instance->livesSystem;
  // With no lives system the count is taken as 0, which leads to the shop rather than the toast.
  const int now = lives ? lives->GetLives() : 0;
  if (now >= GameplayConstants::MaxLives) {
    GameNeeds::Get().ShowTips("体力已满");
    return;
  }
  engine::Log::Info("增加体力");
  GameNeeds::Get().ShowWindow("BuyLivesWindow");
}

engine::TweenHandle BuyLivesBar::MoveLive(engine::Vec3 position, std::function<void()> action) {
  if (!live) {
    engine::Log::Errorf("BuyLivesBar at '{}': no life icon to fly", node() ? node()->Path() : "?");
    // The caller's next step still runs although nothing flies; the returned handle is empty.
    if (action) action();
    return {};
  }
  // The last flight left the icon at its target, so each one must start again from the bar.
  live->SetWorldPosition(node()->worldPosition());
  live->SetActive(true);
  // The completion captures the node itself and so does not read the bar's members.
  engine::Node* icon = live;
  return engine::DOMove(icon, position, 1.0f).SetLink(this).OnComplete([icon, action = std::move(action)] {
    icon->SetActive(false);
    if (action) action();
  });
}
