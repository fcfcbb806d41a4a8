#pragma once
// A red dot on a daily-reward entry: shown while its counter (the wheel's spins left, or the online boxes
// left) is above 0, hidden otherwise. A hidden dot no longer updates itself: the wheel button brings its
// dot back as soon as spins are available; the online button's comes back with the next main screen.
// Template key "Type": "Wheel" (0) or "Online" (1).
#include <cstdint>

#include "engine/core/component.hpp"

enum class RedTipsType : int32_t { Wheel = 0, Online = 1 };

class Redtips : public engine::ComponentT<Redtips> {
 public:
  static constexpr engine::Named<RedTipsType> kTypes[] = {{"Wheel", RedTipsType::Wheel},
                                                          {"Online", RedTipsType::Online}};
  static constexpr auto Properties() { return std::tuple{engine::Property("Type", &Redtips::Type, kTypes)}; }
  void Update() override;

  // The counter of a type in the player state (0 without one).
  static int Count(RedTipsType type);

  RedTipsType Type = RedTipsType::Wheel;
};
