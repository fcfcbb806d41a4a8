/*
 * Fills one row of the rank ladder by comparing the row's id with the rank the player holds.
 * GetInfo picks the text colour, the unlock line and a picture index from that comparison, and
 * ShowPictures applies the index to both images.
 */
#include "windows/fame_item.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "player/gameplay_constants.hpp"
#include "util/text_format.hpp"

void FameItem::OnLoaded(const engine::PropertyReader& in) {
  // A wrong count is only logged, and the list is kept as loaded. ShowPictures therefore checks
  // the index against each list's size and leaves the image alone when it is too short.
  for (auto [key, list] : {std::pair{"stateSprites", &stateSprites}, {"signSprites", &signSprites}})
    if (in.Has(key) && list->size() != 3)
      engine::Log::Errorf("{}: \"{}\" should be three sprite paths: {}", in.where(), key,
                          in.Find(key)->dump());
}

void FameItem::Awake() {
  fame = engine::RequireChild<engine::Text>(this, "fame");
  fameUnlockLevelId = engine::RequireChild<engine::Text>(this, "fameUnlockLevelId");
  state = engine::RequireChild<engine::Image>(this, "state");
  sign = engine::RequireChild<engine::Image>(this, "sign");
}

void FameItem::ShowPictures(int which) {
  if (state && which < static_cast<int>(stateSprites.size())) state->SetSprite(stateSprites[which]);
  if (sign && which < static_cast<int>(signSprites.size())) sign->SetSprite(signSprites[which]);
}

void FameItem::GetInfo(int held, const Template::TemplateData::FameObject& row) {
  std::string title, unlock;
  int pictures = 0;
  // This test comes first, so at the top rank every row, the held one included, gets the gold
  // title, no unlock line and picture 0. Below the top, with held 3, row 2 counts as passed
  // (picture 0), row 3 as held (1) and row 4 as locked (2).
  if (held == GameplayConstants::FamesNum) {
    title = Format("<color=#DCA34E>{0}</color>", row.fame);
  } else if (row.id == held) {
    title = Format("<color=#945E0E>{0}</color>", row.fame);
    // A held rank with levelId 0 has no level to name, so its unlock line stays empty.
    if (row.levelId != 0) unlock = Format("<color=#945E0E>完成第{0}关</color>", row.levelId);
    pictures = 1;
  } else if (row.id > held) {
    title = Format("<color=#979797>{0}</color>", row.fame);
    unlock = Format("<color=#979797>完成第{0}关</color>", row.levelId);
    pictures = 2;
  } else {
    title = Format("<color=#139FD1>{0}</color>", row.fame);
  }
  if (fame) fame->SetText(title);
  if (fameUnlockLevelId) fameUnlockLevelId->SetText(unlock);
  ShowPictures(pictures);
}
