/*
 * Holds the player's progress and drives the step from one level to the next. Awake publishes the
 * instance, seeds and reads the store, then finds the lives and coins systems; Start lets the
 * other managers begin. LevelLives pays for entering a level, and NextLevel advances only past a
 * paid one, saving the new index before it tells listeners, the rating prompt and the upgrade
 * checks. A yes from those checks only opens a window; the upgrade actions run separately through
 * Upgrade.
 */
#include "player/main.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/store/kv_store.hpp"
#include "player/coins_system.hpp"
#include "player/game_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"

Main* Main::instance = nullptr;

namespace {

engine::KeyValueStore& Store() {
  return engine::KeyValueStore::Default();
}

void SeedInt(const std::string& key, int value) {
  if (!Store().HasKey(key)) Store().SetInt(key, value);
}

template <class T>
T* FindNear(const engine::Node* node) {
  if (!node) return nullptr;
  // The node's own subtree is searched first, so a nearby component wins over one elsewhere in the
  // tree.
  if (T* found = node->GetComponentInChildren<T>(true)) return found;
  const engine::Node* root = node;
  while (root->parent()) root = root->parent();
  return root->GetComponentInChildren<T>(true);
}

}  // namespace

void Main::Awake() {
  if (instance && instance != this && !instance->isDestroyed())
    engine::Log::Warning("Main: a second Main awoke; it replaces the first as Main::instance");
  instance = this;
  Seed();
  FindSystems();
}

void Main::Seed() {
  SeedInt(LivesSystem::kLivesKey, GameplayConstants::MaxLives);
  SeedInt(CoinsSystem::kCoinsKey, GameplayConstants::initialCoins);
  SeedInt("sound_enabled", 1);
  SeedInt("music_enabled", 1);
  SeedInt(kLevelIdKey, 0);
  levelId = ReadLevelId();
  reallevelId = levelId + 1;
  SeedInt(GameplayConstants::TipsKey, GameplayConstants::PropsInit);
  if (Store().HasKey(kExamCountKey))
    examCount = Store().GetInt(kExamCountKey);
  else
    RestExamCount();
  // Checks and actions subscribed before Awake are dropped here, so parts must subscribe after it;
  // updateLevel listeners are kept.
  checkUpgrades.clear();
  upgrades.clear();
}

int Main::ReadLevelId() {
  const int stored = Store().GetInt(kLevelIdKey);
  const int level = std::clamp(stored, 0, kMostLevels);
  if (level != stored) {
    engine::Log::Warningf("Main: \"{}\" holds {}, outside 0 ... {}; read as {}", kLevelIdKey, stored,
                          kMostLevels, level);
    Store().SetInt(kLevelIdKey, level);
  }
  return level;
}

void Main::FindSystems() {
  if (!livesSystem) livesSystem = FindNear<LivesSystem>(node());
  if (!coinsSystem) coinsSystem = FindNear<CoinsSystem>(node());
  const std::string where = node() ? node()->Path() : std::string("?");
  if (!livesSystem) engine::Log::Errorf("load error: Main at '{}' has no LivesSystem in its scene", where);
  if (!coinsSystem) engine::Log::Errorf("load error: Main at '{}' has no CoinsSystem in its scene", where);
}

void Main::Start() {
  GameNeeds::Get().StartManagers();
}

void Main::OnDestroy() {
  // A Main that has already been replaced must not clear the pointer to its successor.
  if (instance == this) instance = nullptr;
}

bool Main::LevelLives() {
  if (!livesSystem) {
    engine::Log::Error("Main.LevelLives: no LivesSystem; the level cannot be paid");
    return false;
  }
  return livesSystem->GetCanLevelLives(levelId);
}

void Main::NextLevel() {
  // An absent flag reads as 1, so a repeated call stops here when the level just reached has not
  // been paid yet.
  if (Store().GetInt(LivesSystem::LevelKey(levelId), 1) != 0) return;
  // Both reports go out before the increments because they name the completed level: with levelId
  // 4 they send 5, and afterwards levelId is 5 and reallevelId 6.
  GameNeeds::Get().TrackEvent("Level", {{"levelId", std::to_string(reallevelId)}});
  if (GameplayConstants::PlayId > 0) GameNeeds::Get().SendLevelPass(reallevelId);
  levelId += 1;
  reallevelId += 1;
  GameplayConstants::nextLevel = true;
  Store().SetInt(kLevelIdKey, levelId);
  updateLevel.Invoke();
  CommentPrompt();
  CheckUpgrade();
}

void Main::RestExamCount() {
  examCount = GameplayConstants::ExamCount;
  Store().SetInt(kExamCountKey, examCount);
}

bool Main::SubscribeCheckUpgrade(const std::string& key, std::function<bool(int)> predicate) {
  if (!predicate) return false;
  if (std::any_of(checkUpgrades.begin(), checkUpgrades.end(), [&](const auto& e) { return e.first == key; }))
    return false;
  checkUpgrades.emplace_back(key, std::move(predicate));
  return true;
}

bool Main::SubscribeUpgrade(const std::string& key, std::function<void(int)> action) {
  if (!action) return false;
  if (std::any_of(upgrades.begin(), upgrades.end(), [&](const auto& e) { return e.first == key; }))
    return false;
  upgrades.emplace_back(key, std::move(action));
  return true;
}

void Main::CheckUpgrade() {
  auto checks = checkUpgrades;  // a check may subscribe another
  int yes = 0;
  for (const auto& [key, predicate] : checks)
    if (predicate(levelId)) ++yes;
  if (yes > 0) GameNeeds::Get().ShowWindow("UpgradeWindow");
}

void Main::Upgrade() {
  // Iterates over a copy, since an action that subscribes another would grow the vector and
  // invalidate the loop; the newcomer first runs at the next Upgrade.
  auto actions = upgrades;
  for (const auto& [key, action] : actions) action(levelId);
}

void Main::CommentPrompt() {
  if (levelId >= GameplayConstants::CommentPrompt && !Store().HasKey(kCommentPromptKey)) {
    // Marked before the prompt is shown, so it is not asked again even if showing it fails. The
    // test is >=, so a player already past the threshold is still asked at the next level advance.
    Store().SetInt(kCommentPromptKey, 1);
    GameNeeds::Get().ShowCommentPrompt();
  }
}
