#include "player/lives_system.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/store/kv_store.hpp"
#include "player/coins_system.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"

namespace {

engine::KeyValueStore& Store() {
  return engine::KeyValueStore::Default();
}

engine::LocalDateTime Now() {
  return engine::Clock::Get().Now();
}

// Whole seconds of a span, truncated toward zero.
int64_t WholeSeconds(TimeSpan span) {
  return span.count() / engine::LocalDateTime::kTicksPerSecond;
}

// The regeneration period; a period below one second cannot be counted down and reads as one.
int64_t Period() {
  if (GameplayConstants::timeToNextLife >= 1) return GameplayConstants::timeToNextLife;
  engine::Log::Warningf("LivesSystem: timeToNextLife {} is not a period, using 1 s",
                        GameplayConstants::timeToNextLife);
  return 1;
}

}  // namespace

std::string LivesSystem::LevelKey(int level) {
  return "num_level_" + std::to_string(level);
}

int LivesSystem::GetLives() const {
  return Store().GetInt(kLivesKey);
}

void LivesSystem::SetLives(int lives) {
  Store().SetInt(kLivesKey, lives);
}

void LivesSystem::SetTimeToNextLife(int64_t seconds) {
  engine::LocalDateTime due = Now().AddTicks(seconds * engine::LocalDateTime::kTicksPerSecond);
  Store().SetString(kNextLifeTimeKey, std::to_string(due.Ticks()));
}

std::optional<engine::LocalDateTime> LivesSystem::NextLifeTime() {
  if (!Store().HasKey(kNextLifeTimeKey)) return std::nullopt;
  std::string text = Store().GetString(kNextLifeTimeKey);
  int64_t ticks = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || ticks < 0 ||
      ticks > engine::LocalDateTime::kMaxTicks) {
    engine::Log::Warningf("LivesSystem: \"{}\" holds \"{}\", not a tick count; no countdown to resume",
                          kNextLifeTimeKey, text);
    return std::nullopt;
  }
  return engine::LocalDateTime::FromTicks(ticks);
}

void LivesSystem::Init() {
  if (init) return;
  init = true;
  const int lives = GetLives();
  const int cap = GameplayConstants::MaxLives;
  if (lives >= cap) return;
  std::optional<engine::LocalDateTime> due = NextLifeTime();
  if (!due) return;
  engine::LocalDateTime now = Now();
  if (*due > now) {
    StartCountdown(due->SecondsSince(now));
    return;
  }
  const int64_t period = Period();
  const int64_t elapsed = now.SecondsSince(*due);
  const int64_t gained = elapsed / period + 1;
  const int64_t total = lives + gained;
  SetLives(static_cast<int>(std::min<int64_t>(total, cap)));
  if (total >= cap) return;
  StartCountdown(period - elapsed % period);
}

int LivesSystem::Subscribe(std::function<void(TimeSpan, int)> updateCallback,
                           std::function<void(int)> finishCallback) {
  Init();
  Subscription s{nextSubscription_++, onCountdownUpdated.Add(std::move(updateCallback)),
                 onCountdownFinished.Add(std::move(finishCallback))};
  subscriptions_.push_back(s);
  const int lives = GetLives();
  if (lives < GameplayConstants::MaxLives)
    onCountdownUpdated.Invoke(timeSpan, lives);
  else
    onCountdownFinished.Invoke(lives);
  return s.id;
}

bool LivesSystem::Unsubscribe(int id) {
  auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [id](const Subscription& s) { return s.id == id; });
  if (it == subscriptions_.end()) return false;
  onCountdownUpdated.Remove(it->updateId);
  onCountdownFinished.Remove(it->finishId);
  subscriptions_.erase(it);
  return true;
}

void LivesSystem::StartCountdown(int64_t seconds) {
  SetTimeToNextLife(seconds);
  timeSpan = TimeSpan(seconds * engine::LocalDateTime::kTicksPerSecond);
  actTime = Now();
  runningCountdown = true;
  onCountdownUpdated.Invoke(timeSpan, GetLives());
}

void LivesSystem::StopCountdown() {
  runningCountdown = false;
  onCountdownFinished.Invoke(GetLives());
}

void LivesSystem::Update() {
  if (!runningCountdown) return;
  engine::LocalDateTime now = Now();
  const int64_t elapsed = now.TicksSince(actTime);
  if (elapsed <= engine::LocalDateTime::kTicksPerSecond) return;
  actTime = now;
  timeSpan -= TimeSpan(elapsed);
  SetTimeToNextLife(WholeSeconds(timeSpan));
  onCountdownUpdated.Invoke(timeSpan, GetLives());
  if (WholeSeconds(timeSpan) < 1) {
    StopCountdown();
    AddLife();
  }
}

void LivesSystem::AddLife() {
  const int lives = GetLives() + 1;
  SetLives(lives);
  if (lives < GameplayConstants::MaxLives) {
    if (!runningCountdown) StartCountdown(Period());
  } else {
    StopCountdown();
  }
}

bool LivesSystem::AddLife(int n) {
  const int64_t total = static_cast<int64_t>(GetLives()) + n;
  if (total < GameplayConstants::MaxLives) {
    SetLives(static_cast<int>(std::max<int64_t>(total, 0)));
    if (!runningCountdown) StartCountdown(Period());
    return true;
  }
  SetLives(GameplayConstants::MaxLives);
  StopCountdown();
  return false;
}

void LivesSystem::RemoveLife() {
  const int lives = std::max(GetLives() - 1, 0);
  SetLives(lives);
  if (lives < GameplayConstants::MaxLives && !runningCountdown) StartCountdown(Period());
}

void LivesSystem::RefillLives() {
  SetLives(GameplayConstants::MaxLives);
  CoinsSystem* coins = Main::instance ? Main::instance->coinsSystem : nullptr;
  if (!coins) coins = GetComponent<CoinsSystem>();
  if (coins) {
    coins->SpendCoins(GameplayConstants::livesRefillCost);
  } else {
    engine::Log::Error(
        "LivesSystem: no CoinsSystem to pay the refill; taking the coins from the store directly");
    const int balance = Store().GetInt(CoinsSystem::kCoinsKey);
    Store().SetInt(CoinsSystem::kCoinsKey, std::max(balance - GameplayConstants::livesRefillCost, 0));
  }
  StopCountdown();
}

bool LivesSystem::GetCanLevelLives(int level) {
  const int lives = GetLives();
  const std::string key = LevelKey(level);
  const int flag = Store().GetInt(key, 1);
  if (lives >= flag) {
    if (flag == 1) {
      Store().SetInt(key, 0);
      RemoveLife();
    }
    return true;
  }
  return false;
}
