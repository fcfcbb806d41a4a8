#include "windows/rank_needs.hpp"

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledRanks final : public RankNeeds {
 public:
  void OpenUpgrade() override { engine::Log::Error("[Ranks] the game is not assembled: OpenUpgrade"); }
  void CloseFillGameScene() override {
    engine::Log::Error("[Ranks] the game is not assembled: CloseFillGameScene");
  }
};

}  // namespace

RankNeeds& RankNeeds::Get() {
  static UnassembledRanks unassembled;
  RankNeeds* provided = Service<RankNeeds>::Find();
  return provided ? *provided : unassembled;
}
