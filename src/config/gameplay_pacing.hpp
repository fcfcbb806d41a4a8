#pragma once
// The configuration's side of the between-level ad pacing: cpLevelInterval is the configuration's
// cpThresholdLevelIntervalMax while the player's red-packet balance is below
// GameplayConstants::thresholdInterval, else its cpThresholdLevelIntervalMin.
//
// The red-packet balance belongs to the red-packet manager, which plugs it in through redPacketBalance;
// until then the balance is 0.
#include <functional>

class GameplayPacing {
 public:
  static inline std::function<float()> redPacketBalance;
  static float RedPacketBalance() { return redPacketBalance ? redPacketBalance() : 0.f; }

  // GameplayConstants.UpdateCpLevelInterval().
  static void UpdateCpLevelInterval();
};

// Plugs the configuration into the player state: GameplayConstants::UpdateCpLevelInterval() then runs
// GameplayPacing::UpdateCpLevelInterval(). Call once at start-up (InstallAdHooks does it too).
void InstallConfigHooks();
