#pragma once
// The coin balance (元宝, ingots), kept in the store under "num_coins" and read afresh by every
// operation. The balance never goes below 0: spending more than it holds leaves 0.
#include <functional>

#include "engine/core/component.hpp"
#include "util/delegate_list.hpp"

class CoinsSystem : public engine::ComponentT<CoinsSystem> {
 public:
  static constexpr const char* kCoinsKey = "num_coins";

  CoinsSystem() = default;

  // The balance now ("num_coins", 0 when absent).
  int GetCoins() const;
  // balance += amount, written, then onCoinsUpdated(new balance). No upper bound beyond what an int holds.
  void BuyCoins(int amount);
  // balance = max(balance - amount, 0), written, then onCoinsUpdated(new balance). Never refuses.
  void SpendCoins(int amount);

  // Listeners of the balance; subscribing does not report the current balance. The id removes it again.
  int Subscribe(std::function<void(int)> callback) { return onCoinsUpdated.Add(std::move(callback)); }
  bool Unsubscribe(int id) { return onCoinsUpdated.Remove(id); }

  DelegateList<int> onCoinsUpdated;

 private:
  void Write(long long balance);
};
