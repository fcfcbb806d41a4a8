/*
 * Helpers over the engine's clock, key-value store, random generator and class registry.
 * GetClassByName searches the groups that ByModule makes afresh on each call, while GetUDID joins
 * NewGuid and the clock once and afterwards reads the stored text.
 */
#include "util/game_utils.hpp"

#include <cstdio>

#include "engine/core/class_registry.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/store/kv_store.hpp"

namespace KorvexGames::Utils {
namespace {

// The registry's classes grouped by module, the modules in the order they first registered.
std::vector<std::vector<const engine::ClassInfo*>> ByModule() {
  std::vector<std::string> modules;
  std::vector<std::vector<const engine::ClassInfo*>> groups;
  // The groups hold addresses, not copies, so they and the result of GetClassByName are valid only
  // while these entries stay in place.
  for (const engine::ClassInfo& c : engine::ClassRegistry::Get().all()) {
    size_t i = 0;
    while (i < modules.size() && modules[i] != c.module) ++i;
    // Both vectors grow together, so index i means the same module in each.
    if (i == modules.size()) {
      modules.push_back(c.module);
      groups.emplace_back();
    }
    groups[i].push_back(&c);
  }
  return groups;
}

// A version-4 GUID in its 36-character lowercase form.
std::string NewGuid() {
  uint8_t bytes[16];
  auto& generator = engine::Random::Generator();
  for (int i = 0; i < 16; i += 4) {
    uint32_t word = generator();
    // Takes the lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  // Only the high bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in the next
  // step.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  // 32 hex digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

}  // namespace

int64_t GameUtils::CurrentTimeMillis() {
  return engine::Clock::Get().UtcMillis();
}

std::string GameUtils::GetUserLabel() {
  return engine::KeyValueStore::Default().GetString("userLabel", "");
}

std::string GameUtils::Capitialize(std::string_view s) {
  std::string out(s);
  // The explicit range ignores the locale and leaves the bytes of a multi-byte UTF-8 character
  // untouched.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

const engine::ClassInfo* GameUtils::GetClassByName(std::string_view typeName) {
  auto modules = ByModule();
  // Full names are tried in all modules before any simple name, so an exact match in a late module
  // wins over a simple one in an early module.
  for (const auto& classes : modules)
    for (const engine::ClassInfo* c : classes)
      if (c->fullName == typeName) return c;
  for (const auto& classes : modules)
    for (const engine::ClassInfo* c : classes)
      if (c->simpleName == typeName) return c;
  return nullptr;
}

std::string GameUtils::GetUDID() {
  auto& store = engine::KeyValueStore::Default();
  std::string key(UDIDKey);
  // Presence decides, not content: a stored empty value is returned rather than replaced.
  if (store.HasKey(key)) return store.GetString(key);
  std::string udid = NewGuid() + "-" + std::to_string(CurrentTimeMillis());
  store.SetString(key, udid);
  return udid;
}

}  // namespace KorvexGames::Utils
