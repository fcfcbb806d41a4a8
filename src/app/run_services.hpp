#pragma once
// The services of a run whose parts are not built yet: the red packets, the game server and the
// tracking. The composition root holds one of each; until a part is built its null service answers
// (null_services.hpp).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KorvexGames::Config {
class IdiomConfig;
}
namespace KorvexGames::BuildTools::Config {
class AppConfig;
}
namespace engine {
class Node;
}

namespace app {

class RedPackets {
 public:
  virtual ~RedPackets() = default;
  // Configured by the first configuration record.
  virtual void Init(std::shared_ptr<KorvexGames::Config::IdiomConfig> config) = 0;
  // A chance of a red packet while the player fills.
  virtual void CheckRedPacket() = 0;
  // At the level end: runs `continuation` when no red packet is shown (or once it is closed).
  virtual void CheckRedPacketNew(std::function<void()> continuation) = 0;
  // Where the floating red-packet entry sits on the open panel.
  virtual void SetRedPos(engine::Node* anchor) = 0;
  // The withdrawal marquee.
  virtual void StartShowTips() = 0;
  virtual void StopShowTips() = 0;
  // The player's balance in yuan.
  virtual float Balance() = 0;
};

class GameServer {
 public:
  virtual ~GameServer() = default;
  // The level-pass message of a level number (1-based).
  virtual void SendLevelPass(int reallevelId) = 0;
};

class Tracker {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  virtual ~Tracker() = default;
  virtual void Init(const KorvexGames::BuildTools::Config::AppConfig& app) = 0;
  virtual void TrackEvent(const std::string& name, const Parameters& parameters) = 0;
};

}  // namespace app
