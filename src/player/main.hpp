#pragma once
// The player's state for the whole run: one Main component in the main scene (Main::instance).
//
// Awake seeds the store at first start, in this order: "num_lives" = MaxLives, "num_coins" =
// initialCoins, "sound_enabled" = 1, "music_enabled" = 1, "num_Level_Id" = 0 (then levelId and
// reallevelId are read), the hint props (key GameplayConstants::TipsKey) = PropsInit, and examCount from
// "Exam_Count" (RestExamCount when absent). Keys already present are left alone.
//
// livesSystem and coinsSystem are the scene's components: when the assembly has not set them, Awake takes
// the first of each found on Main's node or below it, else anywhere in the same tree (a missing one is a
// load error in the log).
//
// Start hands over to the other managers (GameNeeds::StartManagers).
//
// Listeners: Subscribe (level advanced) returns an id for Unsubscribe. The upgrade checks and actions are
// identified by a key chosen by the caller ("FameManager.CheckUpgrade"): subscribing a key already in its
// list changes nothing and returns false, so a part that subscribes at every start never runs twice.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "util/delegate_list.hpp"

class CoinsSystem;
class LivesSystem;

class Main : public engine::ComponentT<Main> {
 public:
  static constexpr const char* kLevelIdKey = "num_Level_Id";
  static constexpr const char* kExamCountKey = "Exam_Count";
  static constexpr const char* kCommentPromptKey = "First_CommentPrompt";
  // The highest level index a store may hold: a level a minute for two years is about a million, so a
  // larger index is a damaged value.
  static constexpr int kMostLevels = 1'000'000;

  // The Main of the running scene; null before its Awake and after its destruction.
  static Main* instance;

  Main() = default;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Pays the current level's entry life: livesSystem->GetCanLevelLives(levelId).
  bool LevelLives();
  // The level-advance step every completed level goes through. Does nothing while the current level's
  // entry life is unpaid.
  void NextLevel();
  // examCount = GameplayConstants::ExamCount, written to "Exam_Count".
  void RestExamCount();
  // "num_Level_Id" clamped into 0 ... kMostLevels (a value outside is logged and written back clamped).
  static int ReadLevelId();

  // updateLevel listeners.
  int Subscribe(std::function<void()> action) { return updateLevel.Add(std::move(action)); }
  bool Unsubscribe(int id) { return updateLevel.Remove(id); }
  // Upgrade checks and actions, run in registration order with levelId; false when the key is taken.
  bool SubscribeCheckUpgrade(const std::string& key, std::function<bool(int)> predicate);
  bool SubscribeUpgrade(const std::string& key, std::function<void(int)> action);
  // Runs every check (no early exit); when any said yes, shows the UpgradeWindow.
  void CheckUpgrade();
  // Runs every upgrade action with levelId.
  void Upgrade();
  // The one-time store-rating prompt, once levelId has reached GameplayConstants::CommentPrompt.
  void CommentPrompt();

  LivesSystem* livesSystem = nullptr;
  CoinsSystem* coinsSystem = nullptr;
  std::vector<std::pair<std::string, std::function<bool(int)>>> checkUpgrades;
  std::vector<std::pair<std::string, std::function<void(int)>>> upgrades;
  int levelId = 0;
  int reallevelId = 1;
  int wheelCount = 0;
  int OnlineRewardCount = 0;
  int examCount = 0;
  DelegateList<> updateLevel;

 private:
  void Seed();
  void FindSystems();
};
