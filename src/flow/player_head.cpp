#include "flow/player_head.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/resources/require_child.hpp"

void PlayerHead::Load(const nlohmann::json& properties) {
  auto it = properties.find("HeadSprites");
  if (it == properties.end()) return;
  if (!it->is_array()) {
    engine::Log::Errorf("{}: \"HeadSprites\" wants a list of sprite paths",
                        engine::PropertyReader::Where(*this));
    return;
  }
  HeadSprites.clear();
  for (const auto& path : *it) {
    if (path.is_string())
      HeadSprites.push_back(path.get<std::string>());
    else
      engine::Log::Errorf("{}: \"HeadSprites\" holds a non-text entry {}",
                          engine::PropertyReader::Where(*this), path.dump());
  }
}

void PlayerHead::Awake() {
  Head = engine::RequireChild<engine::Image>(this, "Head");
}

void PlayerHead::SetSprite(int index) {
  if (index < 0 || index >= static_cast<int>(HeadSprites.size())) {
    engine::Log::Warningf("PlayerHead at '{}': no picture {} (it has {})", node() ? node()->Path() : "?",
                          index, HeadSprites.size());
    return;
  }
  if (Head) Head->SetSprite(HeadSprites[static_cast<size_t>(index)]);
}
