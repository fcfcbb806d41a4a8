#pragma once
// Lives (体力, energy): one is paid the first time a level is entered, and they come back one per
// GameplayConstants::timeToNextLife seconds up to GameplayConstants::MaxLives. Everything lives in the
// store and is read afresh by every operation:
//   "num_lives"       the lives now
//   "num_level_<i>"   entry-life flag of the zero-based level i: 1 (or absent) = not paid yet, 0 = paid
//   "next_life_time"  the local moment the next life is due, as the decimal text of its ticks (100 ns
//                     units since 0001-01-01, LocalDateTime::Ticks); other text is ignored and logged
//
// Two states: idle and counting (runningCountdown). Counting starts with StartCountdown (also from
// AddLife, AddLife(n) and RemoveLife when lives stay below the cap, and from Init); it stops with
// StopCountdown (the countdown reached 0, the cap was reached, or a refill). Every start and every tick
// rewrites "next_life_time", so a closed game resumes from the stored moment: Init, run once by the first
// Subscribe, adds the lives regenerated meanwhile.
//
// The countdown ticks on the local clock (engine::Clock), not on frame time: in each frame where more
// than a second has passed since the last tick, the whole elapsed time is taken off.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/platform/local_date_time.hpp"
#include "util/delegate_list.hpp"

// A span of time in LocalDateTime ticks (100 ns).
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class LivesSystem : public engine::ComponentT<LivesSystem> {
 public:
  static constexpr const char* kLivesKey = "num_lives";
  static constexpr const char* kNextLifeTimeKey = "next_life_time";
  // Stored lives above this (and above the cap) are a damaged value: no cap the configuration sets
  // comes near it.
  static constexpr int kMostLives = 9999;
  // "num_level_{0}" of a zero-based level index.
  static std::string LevelKey(int level);

  LivesSystem() = default;

  // The lives now ("num_lives", 0 when absent).
  int GetLives() const;

  // Start-up catch-up of the lives regenerated while the game was closed; at most once per run.
  void Init();
  // Runs Init, adds both callbacks (either may be empty), then reports the current state to every
  // subscriber: below the cap onCountdownUpdated(timeSpan, lives), else onCountdownFinished(lives).
  // Returns the id that Unsubscribe takes.
  int Subscribe(std::function<void(TimeSpan, int)> updateCallback, std::function<void(int)> finishCallback);
  // Removes both callbacks of a subscription; false for an unknown id.
  bool Unsubscribe(int id);

  // One regenerated life.
  void AddLife();
  // n lives as a reward: true when the result stays below the cap, false when it reached it (lives are
  // then exactly MaxLives).
  bool AddLife(int n);
  // One life less (floor 0); starts the countdown if none runs and lives are below the cap.
  void RemoveLife();
  // Lives to MaxLives for livesRefillCost coins (the balance never goes below 0); stops the countdown.
  void RefillLives();

  void StartCountdown(int64_t seconds);
  // Stops counting and raises onCountdownFinished; "next_life_time" stays as it is.
  void StopCountdown();
  // Writes now + seconds (local time) to "next_life_time".
  static void SetTimeToNextLife(int64_t seconds);
  // The stored due moment; nullopt when absent or not a decimal tick count (logged).
  static std::optional<engine::LocalDateTime> NextLifeTime();

  // Pays the entry life of a zero-based level the first time it is entered. True when it is paid (now
  // or before); false, changing nothing, when there is no life and it was not paid.
  bool GetCanLevelLives(int level);

  void Update() override;

  TimeSpan timeSpan{};
  bool runningCountdown = false;
  bool init = false;
  engine::LocalDateTime actTime;
  DelegateList<TimeSpan, int> onCountdownUpdated;
  DelegateList<int> onCountdownFinished;

 private:
  void SetLives(int lives);
  struct Subscription {
    int id, updateId, finishId;
  };
  std::vector<Subscription> subscriptions_;
  int nextSubscription_ = 1;
};
