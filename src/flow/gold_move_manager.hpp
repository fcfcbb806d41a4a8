#pragma once
// The reward coins of the fill game: when an idiom is solved four coins fly from its last cell, one every
// 0.1 s, along a curve to the level's coin counter, spinning on the way. Each landing pulses the counter,
// counts GameplayConstants::levelGoldNum, shows it and lets the fill controller check the level end;
// the fourth coin of a flight bursts into the "GoldExplode" effect at the manager. Coins are pooled.
//
// The component sits on the counter's node (the effect appears at its origin); its nodes, found below
// it in Awake:
//   "gold"     the coin image copied for the pool (kept hidden)
//   "goldNum"  Text   the level's coin counter
//   "redPos"   the counter icon the coins fly to
// The curve's control point lies 2 world units left of and 2 above the coin's start; a world unit is
// kWorldUnit canvas units (the canvas seen by a camera ten units tall).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/task.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine {
class Text;
}
class Grid;

class GoldMoveManager : public engine::ComponentT<GoldMoveManager> {
 public:
  static constexpr int kCoinsPerIdiom = 4;
  static constexpr float kWorldUnit = 192.f;
  static constexpr int kPathPoints = 10;
  static constexpr float kSpinDuration = 0.25f;
  static constexpr int kSpinLoops = 4;
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseDuration = 0.025f;
  static constexpr const char* kExplodeEffect = "GoldExplode";

  // The GoldMoveManager of the running scene; null before its Awake and after its destruction.
  static GoldMoveManager* Instance;

  GoldMoveManager() = default;

  void Awake() override;
  void OnDestroy() override;

  // The counter back to 0, its text empty (a new level's tray); coins still flying go back to the pool.
  void RestData();
  // The coin flight of one solved idiom, from its last cell.
  void GoldMoveHandler(Grid* cell);

  engine::Node* gold = nullptr;
  engine::Text* goldNum = nullptr;
  engine::Node* redPos = nullptr;
  std::vector<engine::Node*> golds;
  float wait = 0.1f;
  engine::TweenHandle scale;

 private:
  engine::Task Flight(engine::Vec3 from);
  engine::Node* TakeCoin();
  void Land(engine::Node* coin, int landedBefore);
  void Explode();
  engine::Vec3 redScale_{1, 1, 1};
};
