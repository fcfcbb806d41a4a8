/*
 * Holds the rank ladder that the portrait parts draw from. Awake gathers the picture lists under
 * their set names; Init then loads the rank rows, finds the parts, initialises them and asks Main
 * for a promotion check. The order in Init matters: a part reads FameObjects for its title while
 * it initialises, and it must have subscribed before the check can reach it.
 */
#include "player/upgrade_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "player/upgrade.hpp"
#include "tables/template_service.hpp"
#include "util/singleton_support.hpp"
#include "util/text_format.hpp"

namespace {

using Template::TemplateData::FameObject;

// A list of paths, or {"format", "from", "count"}.
std::vector<std::string> ReadPictures(const nlohmann::json& value, const std::string& where) {
  std::vector<std::string> out;
  if (value.is_array()) {
    for (const auto& item : value) {
      // A bad entry is logged and left out, so the paths after it move down one index.
      if (item.is_string())
        out.push_back(item.get<std::string>());
      else
        engine::Log::Errorf("{}: a picture path should be a text, not {}", where, item.dump());
    }
  } else if (value.is_object() && value.contains("format") && value["format"].is_string()) {
    const std::string format = value["format"].get<std::string>();
    // Without "count" the set is empty. With from 1 and count 3 the numbers 1, 2, 3 are formatted,
    // and number 1 becomes picture 0.
    const int from = value.value("from", 1);
    const int count = value.value("count", 0);
    for (int i = 0; i < count; ++i) out.push_back(Format(format, from + i));
  } else {
    engine::Log::Errorf("{}: pictures are a list of paths or {{\"format\", \"from\", \"count\"}}, not {}",
                        where, value.dump());
  }
  return out;
}

}  // namespace

void UpgradeManager::ReadPictureSet(UpgradeManager& self, const engine::PropertyReader& in,
                                    std::string_view key) {
  std::vector<std::string>& list = key == kHeadSet   ? self.character_head
                                   : key == kBodySet ? self.character_body
                                                     : self.fame;
  list = ReadPictures(*in.Find(key), in.where() + "." + std::string(key));
}

void UpgradeManager::Awake() {
  SingletonComponent::Awake();
  // emplace does not replace an existing entry, so the map is emptied first. The lists are copied:
  // a later change to character_head does not reach UpgradeSprites.
  UpgradeSprites.clear();
  UpgradeSprites.emplace(kHeadSet, character_head);
  UpgradeSprites.emplace(kBodySet, character_body);
  UpgradeSprites.emplace(kFameSet, fame);
}

void UpgradeManager::Init() {
  FameObjects.clear();
  auto& service = Template::TemplateService::Instance();
  if (auto all = service.GetAll<FameObject>()) {
    // Row ids start at 1 and rank indices at 0, so row id sits at index id - 1. Stopping at a gap
    // keeps that true: with rows 1, 2 and 4, id 3 is missing and the ladder has two ranks.
    for (int id = 1; id <= static_cast<int>(all->size()); ++id) {
      auto row = all->find(id);
      if (row == all->end()) {
        engine::Log::Errorf("[UpgradeManager] the rank table has no row {}; the ladder ends at rank {}", id,
                            id - 1);
        break;
      }
      FameObjects.push_back(row->second);
    }
  }

  upgrades.clear();
  if (!upgradePaths_.empty()) {
    engine::Engine* world = engine::Engine::Current();
    for (const std::string& path : upgradePaths_) {
      engine::Node* n = world ? world->Find(path) : nullptr;
      Upgrade* part = n ? n->GetComponent<Upgrade>() : nullptr;
      if (part)
        upgrades.push_back(part);
      else
        engine::Log::Errorf("load error: UpgradeManager: no Upgrade at '{}'", path);
    }
  } else {
    upgrades = korvex::detail::FindLiveComponents<Upgrade>();
  }
  for (Upgrade* part : upgrades) part->Init();

  GameplayConstants::FamesNum = static_cast<int>(FameObjects.size());
  if (Main::instance)
    Main::instance->CheckUpgrade();
  else
    engine::Log::Warning("[UpgradeManager] no Main: the promotion check waits for the next level");
}

int UpgradeManager::GetCurLevelId(int _levelId) const {
  const int count = static_cast<int>(FameObjects.size());
  if (count == 0) return -1;
  // Expects rows in ascending levelId and a `_levelId` not below the first row's. With rows at 1,
  // 10 and 30, level 12 lies between 10 and 30 and gives 1; level 40 reaches the last row, which
  // has no upper bound, and gives 2.
  for (int i = 0;; ++i) {
    if (i >= count - 1) return i;
    if (FameObjects[i]->levelId <= _levelId && FameObjects[i + 1]->levelId > _levelId) return i;
  }
}

int UpgradeManager::GetDiffer(int _levelId) const {
  if (_levelId == 1) return 1;
  for (const auto& row : FameObjects) {
    // With rows at 1, 10 and 30, level 8 gives 10 - 8 + 1 = 3, since the current level itself
    // still has to be passed; level 10 equals a row and gives 1.
    if (row->levelId > _levelId) return row->levelId - _levelId + 1;
    if (row->levelId == _levelId) return 1;
  }
  return -1;
}

std::string UpgradeManager::GetUpgradeSprite(const std::string& type, int id) const {
  const auto& list = GetUpgradeSprites(type);
  if (id < 0 || id >= static_cast<int>(list.size())) {
    engine::Log::Errorf("[UpgradeManager] the set '{}' has no picture {} ({} pictures)", type, id,
                        list.size());
    return {};
  }
  return list[id];
}

const std::vector<std::string>& UpgradeManager::GetUpgradeSprites(const std::string& type) const {
  // Static, because the method returns a reference that must stay valid after the call.
  static const std::vector<std::string> kNone;
  auto it = UpgradeSprites.find(type);
  return it == UpgradeSprites.end() ? kNone : it->second;
}
