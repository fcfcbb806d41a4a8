#pragma once
// The official-rank ladder: the rank table's rows in order, the portrait pictures of every rank and the
// portrait parts on the main screen. A single scene component (Instance()); it stays in its scene (it
// is no DontDestroyOnLoad object: the screens that show the ranks live there too).
//
//   UpgradeManager::Instance()->Init();                 // after Config::TemplateManager's Init
//   int rank = UpgradeManager::Instance()->GetCurLevelId(Main::instance->levelId);
//   int toGo = UpgradeManager::Instance()->GetDiffer(Main::instance->reallevelId);   // -1: top rank
//
// Template keys: the three picture sets, one picture per rank in rank order, each either a list of
// sprite paths or {"format": "Sprites/fame/head_{0:D2}", "from": 1, "count": 30}:
//   "character_head", "character_body", "fame"
// and "upgrades": paths (from the running scene's root, as Engine::Find takes them) of the portrait
// parts it initialises; without the key it takes every live Upgrade of the running scenes at Init.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tables/fame_object.hpp"
#include "util/singleton_component.hpp"

class Upgrade;

class UpgradeManager : public korvex::SingletonComponent<UpgradeManager> {
 public:
  static constexpr const char* kHeadSet = "character_head";
  static constexpr const char* kBodySet = "character_body";
  static constexpr const char* kFameSet = "fame";

  UpgradeManager() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property(kHeadSet, &UpgradeManager::character_head, ReadPictureSet),
                      engine::Property(kBodySet, &UpgradeManager::character_body, ReadPictureSet),
                      engine::Property(kFameSet, &UpgradeManager::fame, ReadPictureSet),
                      engine::Property("upgrades", &UpgradeManager::upgradePaths_)};
  }
  // Builds UpgradeSprites from the three lists.
  void Awake() override;

  // Reads the rank rows 1 … N, initialises every portrait part, sets GameplayConstants::FamesNum and
  // runs Main's promotion check (an earned but unclaimed promotion is announced again).
  void Init();

  // The rank index reached with `_levelId` passed levels; -1 for an empty table.
  int GetCurLevelId(int _levelId) const;
  // Levels still to pass, on level number `_levelId`, before the next rank; -1 when none is higher.
  int GetDiffer(int _levelId) const;

  // Picture `id` of a set ("character_head", "character_body", "fame"); empty (and logged) when there is
  // no such picture.
  std::string GetUpgradeSprite(const std::string& type, int id) const;
  // Every picture of a set; empty for an unknown set.
  const std::vector<std::string>& GetUpgradeSprites(const std::string& type) const;

  std::vector<std::string> character_head, character_body, fame;
  std::map<std::string, std::vector<std::string>> UpgradeSprites;
  std::vector<Upgrade*> upgrades;
  std::vector<std::shared_ptr<const Template::TemplateData::FameObject>> FameObjects;

 private:
  std::vector<std::string> upgradePaths_;
  // A list of paths, or {"format", "from", "count"}.
  static void ReadPictureSet(UpgradeManager& self, const engine::PropertyReader& in, std::string_view key);
};
