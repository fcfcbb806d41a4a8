#include "rewards/redtips.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/property_reader.hpp"
#include "player/main.hpp"

void Redtips::Load(const nlohmann::json& properties) {
  auto it = properties.find("Type");
  if (it == properties.end()) return;
  if (it->is_string() && *it == "Wheel")
    Type = RedTipsType::Wheel;
  else if (it->is_string() && *it == "Online")
    Type = RedTipsType::Online;
  else if (it->is_number_integer() && (*it == 0 || *it == 1))
    Type = static_cast<RedTipsType>(it->get<int>());
  else
    engine::Log::Errorf("{}: \"Type\" is \"Wheel\" or \"Online\", not {}",
                        engine::PropertyReader::Where(*this), it->dump());
}

int Redtips::Count(RedTipsType type) {
  if (!Main::instance) return 0;
  return type == RedTipsType::Wheel ? Main::instance->wheelCount : Main::instance->OnlineRewardCount;
}

void Redtips::Update() {
  const bool show = Count(Type) > 0;
  if (node()->activeSelf() != show) node()->SetActive(show);
}
