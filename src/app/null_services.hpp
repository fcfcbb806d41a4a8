#pragma once
// The answers of the parts a run does without: no red packet is ever offered (the level end goes on at
// once, the balance is 0), the game server is not told of level passes, nothing is tracked.
#include "app/run_services.hpp"

namespace app {

class NullRedPackets final : public RedPackets {
 public:
  void Init(std::shared_ptr<KorvexGames::Config::IdiomConfig>) override {}
  void CheckRedPacket() override {}
  void CheckRedPacketNew(std::function<void()> continuation) override {
    if (continuation) continuation();
  }
  void SetRedPos(engine::Node*) override {}
  void StartShowTips() override {}
  void StopShowTips() override {}
  float Balance() override { return 0.f; }
};

class NullGameServer final : public GameServer {
 public:
  void SendLevelPass(int) override {}
};

class NullTracker final : public Tracker {
 public:
  void Init(const KorvexGames::BuildTools::Config::AppConfig&) override {}
  void TrackEvent(const std::string&, const Parameters&) override {}
};

}  // namespace app
