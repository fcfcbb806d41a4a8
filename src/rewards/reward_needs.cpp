#include "rewards/reward_needs.hpp"

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledRewards final : public RewardNeeds {
 public:
  void ShowRewardVideo(const std::string& key, std::function<void()>) override {
    Fault("ShowRewardVideo " + key);
  }
  void ShowTips(const std::string& text) override { Fault("ShowTips " + text); }
  void SetPlayerMoney(double yuan) override { Fault("SetPlayerMoney " + std::to_string(yuan)); }

 private:
  static void Fault(const std::string& call) {
    engine::Log::Error("[Rewards] the game is not assembled: " + call);
  }
};

}  // namespace

RewardNeeds& RewardNeeds::Get() {
  static UnassembledRewards unassembled;
  RewardNeeds* provided = Service<RewardNeeds>::Find();
  return provided ? *provided : unassembled;
}
