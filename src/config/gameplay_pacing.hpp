#pragma once
// The configuration's side of the between-level ad pacing: cpLevelInterval is the configuration's
// cpThresholdLevelIntervalMax while the player's red-packet balance is below
// GameplayConstants::thresholdInterval, else its cpThresholdLevelIntervalMin.
//
// The red-packet balance belongs to the red-packet part; the configuration reads it through its needs
// (ConfigNeeds::RedPacketBalance).
class GameplayPacing {
 public:
  static float RedPacketBalance();

  // cpLevelInterval from the configuration and the red-packet balance.
  static void UpdateCpLevelInterval();
};
