/*
 * Changes the stored coin balance through Write, which limits it to the range of an int, saves it
 * and then notifies the listeners.
 */
#include "player/coins_system.hpp"

#include <climits>

#include "engine/core/log.hpp"
#include "engine/store/kv_store.hpp"

int CoinsSystem::GetCoins() const {
  return engine::KeyValueStore::Default().GetInt(kCoinsKey);
}

void CoinsSystem::BuyCoins(int amount) {
  // Widened before adding: INT_MAX + 1 arrives in Write as 2147483648 and is capped instead of
  // overflowing.
  Write(static_cast<long long>(GetCoins()) + amount);
}

void CoinsSystem::SpendCoins(int amount) {
  Write(static_cast<long long>(GetCoins()) - amount);
}

void CoinsSystem::Write(long long balance) {
  if (balance > INT_MAX) {
    engine::Log::Warningf("CoinsSystem: balance {} does not fit, kept at {}", balance, INT_MAX);
    balance = INT_MAX;
  }
  if (balance < 0) balance = 0;
  int value = static_cast<int>(balance);
  engine::KeyValueStore::Default().SetInt(kCoinsKey, value);
  // Saved first, so a listener that calls GetCoins reads the new balance.
  onCoinsUpdated.Invoke(value);
}
