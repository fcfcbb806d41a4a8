/*
 * Supplies the fallback behind GameNeeds::Get(). Get() looks up the registered service on every
 * call, so a provider that appears later takes over from the next call on. While there is none,
 * the calls land in UnassembledGame, which only writes error lines.
 */
#include "player/game_needs.hpp"

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledGame final : public GameNeeds {
 public:
  void TrackEvent(const std::string& name, const Parameters&) override { Fault("TrackEvent " + name); }
  void SendLevelPass(int) override { Fault("SendLevelPass"); }
  void ShowWindow(const std::string& windowType) override { Fault("ShowWindow " + windowType); }
  void ShowTips(const std::string& text) override { Fault("ShowTips \"" + text + "\""); }
  void ShowCommentPrompt() override { Fault("ShowCommentPrompt"); }
  engine::Node* PlaceEffect(const std::string& name, engine::Node*) override {
    Fault("PlaceEffect " + name);
    return nullptr;
  }
  void StartManagers() override { Fault("StartManagers"); }

 private:
  static void Fault(const std::string& call) {
    engine::Log::Error("[Game] the game is not assembled: " + call);
  }
};

}  // namespace

GameNeeds& GameNeeds::Get() {
  // Built on first use and shared by all callers, so the returned reference stays valid and
  // callers need no null check.
  static UnassembledGame unassembled;
  GameNeeds* provided = Service<GameNeeds>::Find();
  return provided ? *provided : unassembled;
}
