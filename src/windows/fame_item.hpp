#pragma once
// One row of the rank ladder: the rank's title, the level that unlocks it, and two pictures (the row's
// state and its sign), each in three versions: 0 passed, 1 the rank held, 2 not reached yet.
//
// Nodes, found in Awake: "fame" (Text), "fameUnlockLevelId" (Text), "state" (Image), "sign" (Image).
// Template keys: "stateSprites", "signSprites" — three sprite paths each, in that order.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "tables/fame_object.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class FameItem : public engine::ComponentT<FameItem> {
 public:
  FameItem() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("stateSprites", &FameItem::stateSprites),
                      engine::Property("signSprites", &FameItem::signSprites)};
  }
  void Awake() override;

  // Shows `row` for a player holding rank number `held` (1-based).
  void GetInfo(int held, const Template::TemplateData::FameObject& row);

  engine::Text* fame = nullptr;
  engine::Text* fameUnlockLevelId = nullptr;
  engine::Image* state = nullptr;
  engine::Image* sign = nullptr;
  // Three sprite paths each.
  void OnLoaded(const engine::PropertyReader& in) override;

  std::vector<std::string> stateSprites;
  std::vector<std::string> signSprites;

 private:
  void ShowPictures(int which);
};
