#pragma once
// The daily allotments (exam attempts, the reward preview, online-reward boxes) start again when a new
// day has begun since a stored local time S: today's day of the month is greater than S's, or, failing
// that, at least 24 hours have passed since S. Across a month's end the allotment is therefore renewed
// only once 24 hours have passed.
//
// The stored times are LocalDateTime text ("2026-01-31 10:00:00.0000000"). A stored text that cannot
// be read is logged with its key and counts as a new day, so a damaged value never locks an allotment.
#include <string_view>

#include "engine/platform/local_date_time.hpp"

class DailyReset {
 public:
  DailyReset() = delete;

  static bool IsNewDay(const engine::LocalDateTime& stored, const engine::LocalDateTime& now);
  // The test against the time stored under `key`, with the clock's now. False when the key is absent
  // (callers decide what "never" means for them).
  static bool IsNewDaySince(std::string_view key);
  // Whether the key holds a time.
  static bool Has(std::string_view key);
  // Stores the clock's now under `key`.
  static void StoreNow(std::string_view key);
};
