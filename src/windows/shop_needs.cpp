#include "windows/shop_needs.hpp"

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledShop final : public ShopNeeds {
 public:
  void ShowRewardVideo(const std::string& key, std::function<void()>) override {
    engine::Log::Error("[Shop] the game is not assembled: ShowRewardVideo " + key);
  }
  void UpdateBoosterAmount(int amount) override {
    engine::Log::Error("[Shop] the game is not assembled: UpdateBoosterAmount " + std::to_string(amount));
  }
};

}  // namespace

ShopNeeds& ShopNeeds::Get() {
  static UnassembledShop unassembled;
  ShopNeeds* provided = Service<ShopNeeds>::Find();
  return provided ? *provided : unassembled;
}
