#pragma once
// Reads a template key holding a list of strings (resource paths of clips or effect templates). A value
// that is not a list of strings is logged with where it came from and leaves `out` as it is.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
}

void ReadStringList(const nlohmann::json& properties, std::string_view key, std::vector<std::string>& out,
                    const engine::Component& component);
