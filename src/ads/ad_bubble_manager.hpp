#pragma once
// The ad bubble of the play screen: every cpLevelInterval level starts that follow a completed level
// the bubble appears at one of the four markers and drifts inside the box they span, turning to a new
// random direction at the edges.
// Template keys: "poss": the four marker nodes, paths from the manager's node, in the order left edge,
// bottom edge, right edge, top edge (default ["PosLeft", "PosBottom", "PosRight", "PosTop"]); the markers
// and the bubble share one parent layout. "adBubble": the bubble's path (default "ADBubble").
// "speed": the speed factor (default 100).
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class ADBubble;

class ADBubbleManager : public engine::ComponentT<ADBubbleManager> {
 public:
  static ADBubbleManager* Instance;

  ADBubbleManager() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("poss", &ADBubbleManager::possPaths, ReadMarkers),
                      engine::Property("adBubble", &ADBubbleManager::adBubblePath),
                      engine::Property("speed", &ADBubbleManager::speed)};
  }
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // The drift box from the four markers; callable before Awake (the play screen starts hidden).
  void Init();
  void ShowBubble();
  void HideBubble();
  void ChooseDirection();
  void ReadMarkers();

  std::array<std::string, 4> possPaths{"PosLeft", "PosBottom", "PosRight", "PosTop"};
  std::string adBubblePath = "ADBubble";
  std::array<engine::Vec3, 4> poss{};
  ADBubble* adBubble = nullptr;
  bool startMove = false;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int times = 0;
  float speed = 100;
  engine::Vec3 dir{};

 private:
  // Four marker paths.
  static void ReadMarkers(ADBubbleManager& self, const engine::PropertyReader& in, std::string_view key);
};
