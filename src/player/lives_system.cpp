/*
 * Keeps the lives and the due moment of the next one in the key-value store and turns elapsed
 * local time into lives. The first Subscribe runs Init, which credits the time away;
 * StartCountdown then arms Update, which takes elapsed time off timeSpan and, once it runs out,
 * stops and calls AddLife, which begins the next period while lives stay below the cap. Paying for
 * a level goes through GetCanLevelLives to RemoveLife. Listeners are given a freshly read count,
 * so new lives must be stored before StartCountdown or StopCountdown is called.
 */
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
  // Init divides by this result, so it must not be 0; a configured 0 or -5 becomes 1.
  if (GameplayConstants::timeToNextLife >= 1) return GameplayConstants::timeToNextLife;
  engine::Log::Warningf("LivesSystem: timeToNextLife {} is not a period, using 1 s",
                        GameplayConstants::timeToNextLife);
  return 1;
}

}  // namespace

std::string LivesSystem::LevelKey(int level) {
  return "num_level_" + std::to_string(level);
}

// Reading also repairs: a value of the wrong type or out of range is written back corrected, so
// the warning is not repeated at each read. A stored -3 becomes 0. Lives above the cap but within
// kMostLives are kept, so lowering the cap does not take lives away here.
int LivesSystem::GetLives() const {
  using Type = engine::KeyValueStore::ValueType;
  const std::optional<Type> type = Store().TypeOf(kLivesKey);
  if (!type) return 0;
  if (*type != Type::Int) {
    // Not a count at all: the bar starts full again, as at first start.
    engine::Log::Warningf("LivesSystem: \"{}\" holds a {} instead of a whole number; reseeded with {}",
                          kLivesKey, *type == Type::String ? "text" : "fraction",
                          GameplayConstants::MaxLives);
    Store().SetInt(kLivesKey, GameplayConstants::MaxLives);
    return GameplayConstants::MaxLives;
  }
  const int stored = Store().GetInt(kLivesKey);
  const int most = std::max(GameplayConstants::MaxLives, kMostLives);
  const int lives = std::clamp(stored, 0, most);
  if (lives != stored) {
    engine::Log::Warningf("LivesSystem: \"{}\" holds {}, outside 0 ... {}; read as {}", kLivesKey, stored,
                          most, lives);
    Store().SetInt(kLivesKey, lives);
  }
  return lives;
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
  // The whole text must be one number: "12x" stops early and fails the end check, and a number too
  // large for 64 bits sets ec. The range check keeps FromTicks within what LocalDateTime can hold.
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
  // StopCountdown leaves an old due moment in the store, so a full bar must not look at it. Lives
  // above the cap would otherwise be cut down to the cap by the min below.
  if (lives >= cap) return;
  const int64_t period = Period();
  std::optional<engine::LocalDateTime> due = NextLifeTime();
  if (!due) {
    // Nothing to resume. With lives left the next one spent starts the countdown; with none the player
    // could never play again, so a fresh period starts.
    if (lives <= 0) StartCountdown(period);
    return;
  }
  engine::LocalDateTime now = Now();
  if (*due > now) {
    int64_t left = due->SecondsSince(now);
    if (left > period) {
      // Only a clock that was wrong (and has been put right since) leaves a life due later than one
      // period from now; the wait is one period at most.
      engine::Log::Warningf("LivesSystem: \"{}\" is due in {} s, more than one period ({} s); waiting {} s",
                            kNextLifeTimeKey, left, period, period);
      left = period;
    }
    StartCountdown(left);
    return;
  }
  // The due life itself counts as one, plus one for each full period since. With a period of 300
  // s, 3 lives and a due moment 700 s ago: 700 / 300 + 1 = 3 gained, 6 in total, and the next is
  // due in 300 - 100 = 200 s.
  const int64_t elapsed = now.SecondsSince(*due);
  const int64_t gained = elapsed / period + 1;
  const int64_t total = lives + gained;
  SetLives(static_cast<int>(std::min<int64_t>(total, cap)));
  if (total >= cap) return;
  StartCountdown(period - elapsed % period);
}

int LivesSystem::Subscribe(std::function<void(TimeSpan, int)> updateCallback,
                           std::function<void(int)> finishCallback) {
  // Runs before the callbacks are added, so the new subscriber does not hear the countdown start
  // inside Init and gets its first report from the call below.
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
  // Update measures from this moment; without the reset, time from before the start would be taken
  // off the new span.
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
  // Moving to now and subtracting the whole elapsed time keeps the fractions: a tick after 1.4 s
  // takes off 1.4 s, not 1 s.
  actTime = now;
  timeSpan -= TimeSpan(elapsed);
  SetTimeToNextLife(WholeSeconds(timeSpan));
  onCountdownUpdated.Invoke(timeSpan, GetLives());
  // Truncation ends the wait slightly early: 1.9 s left reads as 1 and goes on, 0.9 s reads as 0
  // and finishes.
  if (WholeSeconds(timeSpan) < 1) {
    // Must come before AddLife, which starts the next period only when no countdown is running.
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
  // Summed in 64 bits so a large reward cannot overflow. With a cap of 20, 18 lives and n = 5 give
  // 23, stored as 20 with a false result; a negative n stops at 0.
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
  // A running countdown is left alone, so spending another life does not restart the wait for the
  // next one.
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
  // Comes last, so that the listeners it calls read the full lives and the balance after payment.
  StopCountdown();
}

bool LivesSystem::GetCanLevelLives(int level) {
  const int lives = GetLives();
  const std::string key = LevelKey(level);
  // 0 = paid; anything else is read as not paid (1), so a damaged flag neither opens a level for free
  // nor asks for more than one life.
  const int stored = Store().GetInt(key, 1);
  const int flag = stored == 0 ? 0 : 1;
  if (stored != flag)
    engine::Log::Warningf("LivesSystem: \"{}\" holds {}, not 0 or 1; read as not paid", key, stored);
  // A paid level has flag 0 and passes even with 0 lives; an unpaid one has flag 1 and needs at
  // least one.
  if (lives >= flag) {
    if (flag == 1) {
      Store().SetInt(key, 0);
      RemoveLife();
    }
    return true;
  }
  return false;
}
