#pragma once
// Small shared operations: time, naming, identity and text.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
struct ClassInfo;
}

namespace KorvexGames::Utils {

class GameUtils {
 public:
  // 1970-01-01 00:00:00 UTC, the origin of CurrentTimeMillis.
  static constexpr std::chrono::sys_seconds Epoch{};
  // Where the device id lives in the key-value store (shared with the red-packet network manager).
  static constexpr std::string_view UDIDKey = "__CommonUtils_UDID___";

  // Whole milliseconds from the epoch to now (UTC), through the game's clock.
  static int64_t CurrentTimeMillis();

  // The stored user label (key "userLabel"), empty when there is none.
  static std::string GetUserLabel();

  // {"k1": "v1","k2": "v2"} in the map's order; keys and values go in as they are, unescaped.
  template <class Map>
  static std::string DictionaryToJson(const Map& map) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : map) {
      if (!first) out += ",";
      first = false;
      out += "\"";
      out += std::string_view(key);
      out += "\": \"";
      out += std::string_view(value);
      out += "\"";
    }
    return out + "}";
  }
  static std::string DictionaryToJson(const std::vector<std::pair<std::string, std::string>>& map) {
    return DictionaryToJson<std::vector<std::pair<std::string, std::string>>>(map);
  }

  // The text with its first character in upper case. Only an ASCII letter changes; a text that starts
  // with any other character (a Chinese one, say) comes back as it is. Null or empty gives "".
  static std::string Capitialize(std::string_view s);
  static std::string Capitialize(const char* s) {
    return s ? Capitialize(std::string_view(s)) : std::string();
  }

  // The registered class with that full name (searched module by module), else the first class of the
  // earliest module with that simple name; null when there is none.
  static const engine::ClassInfo* GetClassByName(std::string_view typeName);

  // The device id: made once (random GUID, lowercase 8-4-4-4-12, "-" and CurrentTimeMillis) and kept in
  // the key-value store. Main thread only, like the store.
  static std::string GetUDID();
};

}  // namespace KorvexGames::Utils
