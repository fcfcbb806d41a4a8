/*
 * Stores the clock's time as text under a caller's key and later parses it back to decide whether
 * a new day has begun, so StoreNow and Parse must agree on the format.
 */
#include "exam/daily_reset.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/store/kv_store.hpp"

bool DailyReset::IsNewDay(const engine::LocalDateTime& stored, const engine::LocalDateTime& now) {
  // Stored 31 January 10:00: on 1 February at 09:00 neither test holds (1 < 31, 23 hours); at
  // 10:00 the second does.
  if (now.Day() > stored.Day()) return true;
  return now.TicksSince(stored) >= engine::LocalDateTime::kTicksPerDay;
}

bool DailyReset::Has(std::string_view key) {
  return engine::KeyValueStore::Default().HasKey(key);
}

bool DailyReset::IsNewDaySince(std::string_view key) {
  auto& store = engine::KeyValueStore::Default();
  if (!store.HasKey(key)) return false;
  const std::string text = store.GetString(key);
  auto stored = engine::LocalDateTime::Parse(text);
  if (!stored) {
    engine::Log::Warningf("DailyReset: '{}' holds '{}', not a local time; a new day is assumed", key, text);
    return true;
  }
  return IsNewDay(*stored, engine::Clock::Get().Now());
}

void DailyReset::StoreNow(std::string_view key) {
  engine::KeyValueStore::Default().SetString(key, engine::Clock::Get().Now().ToString());
}
