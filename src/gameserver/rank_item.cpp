/*
 * Fills one row of the rank list from a server entry. Awake finds the child nodes once, and
 * GetInfo then writes place, level, name and avatar into them, passing the server's text through
 * CapName and IconNumber first. Each child is checked before use, so a row lacking one still shows
 * the rest.
 */
#include "gameserver/rank_item.hpp"

#include <charconv>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "flow/player_head.hpp"
#include "util/text_format.hpp"

void RankItem::Awake() {
  RankImage = engine::RequireChild<engine::Image>(this, "RankImage");
  RankText = engine::RequireChild<engine::Text>(this, "RankText");
  PlayerName = engine::RequireChild<engine::Text>(this, "PlayerName");
  Level = engine::RequireChild<engine::Text>(this, "Level");
  playerHead = engine::RequireChild<PlayerHead>(this, "PlayerHead");
  // A name is the player's own text: "<size=300>" in it is shown, never obeyed.
  if (PlayerName) PlayerName->SetRichText(false);
}

int RankItem::IconNumber(const std::string& icon) {
  int value = 0;
  const char* end = icon.data() + icon.size();
  auto [ptr, ec] = std::from_chars(icon.data(), end, value);
  // The whole text must be a number that fits an int: "17" gives 17, while "17a", "+5" and an
  // overflowing number give 0.
  if (ec != std::errc() || ptr != end || icon.empty()) return 0;
  return value;
}

std::string RankItem::CapName(const std::string& name, size_t most) {
  size_t count = 0;
  for (size_t i = 0; i < name.size();) {
    // Tested before the next character is taken, so a name of exactly 12 characters comes back
    // whole and one of 13 becomes its first 12 plus "…".
    if (count == most) return name.substr(0, i) + "…";
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The lead byte tells the length of a UTF-8 character: 0xE4 >> 4 is 0xE, so 3 bytes. A byte
    // that fits no pattern counts as one character, which keeps the loop moving.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i += n;
    ++count;
  }
  return name;
}

void RankItem::GetInfo(int index, const GameNet::RankEntity& _data) {
  if (RankImage) {
    // For index 1 the medal is RankSprites[1] and the text "2". With fewer than three pictures
    // loaded, the places without one show only their number.
    const bool medal = index >= 0 && index < 3 && static_cast<size_t>(index) < RankSprites.size();
    RankImage->node()->SetActive(medal);
    if (medal) RankImage->SetSprite(RankSprites[static_cast<size_t>(index)]);
  }
  // The place counts from 1; on the first three rows it sits on the medal.
  if (RankText) RankText->SetText(Format("{0}", index + 1));
  if (Level) Level->SetText(Format("{0}", _data.param));
  if (PlayerName) PlayerName->SetText(CapName(_data.nickname));
  if (playerHead) playerHead->SetSprite(IconNumber(_data.icon));
}
