/*
 * Looks up the provider registered with Service<ConfigNeeds> and falls back to a local object
 * whose methods only log the call's name as an error.
 */
#include "config/config_needs.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledConfig final : public ConfigNeeds {
 public:
  void InitAd(std::shared_ptr<KorvexGames::Config::IdiomConfig>) override { Fault("InitAd"); }
  void InitRedPacket(std::shared_ptr<KorvexGames::Config::IdiomConfig>) override { Fault("InitRedPacket"); }
  void InitDataTracking(const KorvexGames::BuildTools::Config::AppConfig&) override {
    Fault("InitDataTracking");
  }
  float RedPacketBalance() override {
    Fault("RedPacketBalance");
    return 0.f;
  }

 private:
  static void Fault(const char* call) {
    engine::Log::Error(std::string("[Config] the game is not assembled: ") + call);
  }
};

}  // namespace

ConfigNeeds& ConfigNeeds::Get() {
  static UnassembledConfig unassembled;
  // Looked up on every call, not cached, so a provider registered later is found by the next
  // Get(); a reference to the fallback obtained earlier keeps pointing there.
  ConfigNeeds* provided = Service<ConfigNeeds>::Find();
  return provided ? *provided : unassembled;
}
