#pragma once
// One row of the rank list: the place (a medal picture for the first three), the player's avatar and
// name, and the level reached. Names come from the server, so they are drawn as plain text (no mark-up)
// and cut to kMaxNameChars characters.
//
// Nodes, found in Awake: "RankImage" (Image, the medal), "RankText" (Text), "PlayerName" (Text),
// "Level" (Text), "PlayerHead" (PlayerHead). Template key "RankSprites": the three medal pictures.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "gameserver/gc_data.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine
class PlayerHead;

class RankItem : public engine::ComponentT<RankItem> {
 public:
  static constexpr size_t kMaxNameChars = 12;

  RankItem() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("RankSprites", &RankItem::RankSprites)};
  }
  void Awake() override;

  // Shows entry `_data` at 0-based place `index`.
  void GetInfo(int index, const GameNet::RankEntity& _data);

  // The avatar number of an `icon` text: a decimal number, 0 for anything else.
  static int IconNumber(const std::string& icon);
  // `name` cut to its first `most` characters (code points), with "…" when cut.
  static std::string CapName(const std::string& name, size_t most = kMaxNameChars);

  std::vector<std::string> RankSprites;
  engine::Image* RankImage = nullptr;
  engine::Text* RankText = nullptr;
  engine::Text* PlayerName = nullptr;
  engine::Text* Level = nullptr;
  PlayerHead* playerHead = nullptr;
};
