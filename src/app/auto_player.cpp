/*
 * Drives the fill-game screen through real taps, so the game's own input and judging code runs.
 * Both entry points need a live screen, wait for its tweens to end, then alternate a tap with a
 * few frames. The game moves the selection during those frames, so the selected blank is read
 * again instead of being tracked here. Failures come back as text, and an empty string means
 * success.
 */
#include "app/auto_player.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"

namespace app {
namespace {
// Frames after a tap: the tap itself, and a few for the placement's animations to begin.
constexpr int kFramesPerTap = 3;
// The tray comes in with the screen's entry animation (at most 0.5 s of delay and 0.8 s of slide).
constexpr int kMaxWaitFrames = 600;
// Stops a level whose taps never fill it, which would otherwise loop for good.
constexpr int kMaxTaps = 400;
}  // namespace

AutoPlayer::AutoPlayer(engine::Engine& engine, std::function<void(int)> runFrames)
    : engine_(engine), runFrames_(std::move(runFrames)) {}

engine::Node* AutoPlayer::FindCandidate(const std::string& character) {
  FillManager* fill = FillManager::Instance;
  if (!fill) return nullptr;
  // Candidates with the same character are interchangeable, so the first one shown is taken.
  for (FillGrid* candidate : fill->fillNodes)
    if (candidate->isUsed && candidate->node()->activeInHierarchy() && candidate->wordChar == character)
      return candidate->node();
  return nullptr;
}

bool AutoPlayer::WaitForTray() {
  // The test comes before the frame, so a tray already at rest costs no frames. Both tray and
  // board must be still.
  for (int i = 0; i < kMaxWaitFrames; ++i) {
    FillManager* fill = FillManager::Instance;
    IdiomManager* board = IdiomManager::Instance;
    if (fill && board && fill->node()->isLive() && !engine::DOTween::IsTweening(fill->node()) &&
        !engine::DOTween::IsTweening(board->node()))
      return true;
    runFrames_(1);
  }
  return false;
}

std::string AutoPlayer::SolveLevel() {
  taps_ = 0;
  if (!FillManager::Instance || !FillManager::Instance->node()->isLive())
    return "no level is being played (the fill-game screen is not open)";
  if (!WaitForTray()) return "the tray did not come to rest";
  // The instance is fetched anew on each pass, because the frames run after a tap may close the
  // screen.
  while (FillManager::Instance && !FillManager::Instance->CheckGameOver()) {
    Grid* selected = FillManager::Instance->curSelectedGrids;
    if (!selected) return "a blank is open but none is selected";
    engine::Node* candidate = FindCandidate(selected->wordChar);
    if (!candidate) return "no candidate in the tray carries '" + selected->wordChar + "'";
    if (++taps_ > kMaxTaps) return "the level did not finish after " + std::to_string(kMaxTaps) + " taps";
    if (!engine_.TapNode(candidate)) return "the candidate '" + selected->wordChar + "' cannot be tapped";
    runFrames_(kFramesPerTap);
  }
  engine::Log::Infof("solve: the level is filled ({} taps)", taps_);
  return {};
}

std::string AutoPlayer::TapAndStep(engine::Node* node, const std::string& what) {
  if (!node) return "no " + what + " to tap";
  if (!engine_.TapNode(node)) return "the " + what + " cannot be tapped";
  ++taps_;
  runFrames_(kFramesPerTap);
  return {};
}

std::string AutoPlayer::MakeMistake() {
  taps_ = 0;
  if (!FillManager::Instance || !FillManager::Instance->node()->isLive())
    return "no level is being played (the fill-game screen is not open)";
  if (!WaitForTray()) return "the tray did not come to rest";
  FillManager* fill = FillManager::Instance;
  Grid* blank = fill->curSelectedGrids;
  if (!blank || blank->idioms.empty()) return "no blank is selected";
  for (Grid* cell : blank->idioms.front()->grids) {
    // Skips the blank kept for the mistake, the printed characters and cells that already hold a
    // candidate, even a wrong one.
    if (cell == blank || !cell->isSpaceGrid || cell->fillId >= 0) continue;
    if (auto why = TapAndStep(cell->node(), "blank"); !why.empty()) return why;
    // Looked up only after the blank's tap has run its frames. A missing candidate gives null,
    // which TapAndStep turns into the error text.
    if (auto why = TapAndStep(FindCandidate(cell->wordChar), "candidate '" + cell->wordChar + "'");
        !why.empty())
      return why;
  }
  // Filling the other cells may have moved the selection, and the wrong character must land in the
  // blank chosen at the start.
  if (fill->curSelectedGrids != blank)
    if (auto why = TapAndStep(blank->node(), "blank"); !why.empty()) return why;
  engine::Node* wrong = nullptr;
  // Takes the first shown candidate with a different character; one with the same character would
  // fill the blank correctly.
  for (FillGrid* candidate : fill->fillNodes)
    if (!wrong && candidate->isUsed && candidate->node()->activeInHierarchy() &&
        candidate->wordChar != blank->wordChar)
      wrong = candidate->node();
  if (!wrong) return "every character left in the tray belongs in the selected blank";
  return TapAndStep(wrong, "wrong candidate");
}

}  // namespace app
