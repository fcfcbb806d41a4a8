/*
 * Parses one template key into a list of strings, all or nothing: an absent key is passed over
 * silently, a wrong value is logged.
 */
#include "windows/string_list_property.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"

void ReadStringList(const nlohmann::json& properties, std::string_view key, std::vector<std::string>& out,
                    const engine::Component& component) {
  auto it = properties.find(std::string(key));
  if (it == properties.end()) return;
  // Items gather in a local list, so a bad third item cannot leave `out` holding the first two.
  std::vector<std::string> read;
  bool ok = it->is_array();
  if (ok)
    for (const auto& item : *it) {
      if (!item.is_string()) {
        ok = false;
        break;
      }
      read.push_back(item.get<std::string>());
    }
  if (!ok) {
    engine::Log::Error(engine::PropertyReader::Where(component) + ": \"" + std::string(key) +
                       "\" wants a list of strings, got " + it->dump());
    return;
  }
  out = std::move(read);
}
