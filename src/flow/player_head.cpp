/*
 * Shows one picture of a configured list in the Head image, chosen by index.
 */
#include "flow/player_head.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/resources/require_child.hpp"

void PlayerHead::Awake() {
  Head = engine::RequireChild<engine::Image>(this, "Head");
}

void PlayerHead::SetSprite(int index) {
  // With four pictures, 0 to 3 are accepted; -1 and 4 are logged and the current picture stays. An
  // empty list refuses every index.
  if (index < 0 || index >= static_cast<int>(HeadSprites.size())) {
    engine::Log::Warningf("PlayerHead at '{}': no picture {} (it has {})", node() ? node()->Path() : "?",
                          index, HeadSprites.size());
    return;
  }
  if (Head) Head->SetSprite(HeadSprites[static_cast<size_t>(index)]);
}
