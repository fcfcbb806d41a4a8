/*
 * Gives the puzzle one access point to the services around it. Get looks for a registered provider
 * and otherwise returns a fallback whose methods log an error, so callers always hold a valid
 * reference.
 */
#include "puzzle/puzzle_needs.hpp"

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledPuzzle final : public PuzzleNeeds {
 public:
  void ShowHit() override { Fault("ShowHit"); }
  void GoldMoveHandler(Grid*) override { Fault("GoldMoveHandler"); }
  void GoldRestData() override { Fault("GoldRestData"); }
  void CheckRedPacket() override { Fault("CheckRedPacket"); }
  void CheckRedPacketNew(std::function<void()> continuation) override {
    Fault("CheckRedPacketNew");
    // The level end waits on this continuation; dropping it would leave the level unfinished.
    if (continuation) continuation();
  }
  void PlaySound(const std::string& name) override { Fault("PlaySound " + name); }
  void ShowGameEndWindow(const GameEndWindowData&) override { Fault("ShowGameEndWindow"); }

 private:
  static void Fault(const std::string& call) {
    engine::Log::Error("[Puzzle] the game is not assembled: " + call);
  }
};

}  // namespace

PuzzleNeeds& PuzzleNeeds::Get() {
  static UnassembledPuzzle unassembled;
  // Looked up on each call, so a provider registered later replaces the fallback for callers that
  // do not keep the reference.
  PuzzleNeeds* provided = Service<PuzzleNeeds>::Find();
  return provided ? *provided : unassembled;
}
