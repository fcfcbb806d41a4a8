/*
 * Routes the puzzle's outgoing calls through replaceable functions, each with a default behind it.
 * A call enters through a static wrapper, which runs the assigned hook or, if that is empty, the
 * default. The default coin flight starts coroutines on the FillManager; each raises the shared
 * levelGoldNum and then asks for the level-end check, so the puzzle can finish with no other part
 * connected.
 */
#include "puzzle/puzzle_hooks.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/task.hpp"
#include "player/game_hooks.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/game_end_window_data.hpp"
#include "puzzle/grid.hpp"

namespace {

// One reward coin of the stand-in flight: it lands after its delay, counts and lets the controller
// check the level end.
engine::Task LandCoin(float delay) {
  co_await engine::WaitForSeconds{delay};
  GameplayConstants::levelGoldNum += 1;
  // FillManager::Instance is read again after the wait, because the manager that started the
  // flight may be gone when the coin lands; the coin still counts. The count goes up first, so
  // CheckOver sees this coin.
  if (FillManager::Instance) FillManager::Instance->CheckOver();
}

void DefaultShowHit() {
  engine::Log::Info("[PuzzleHooks] combo counter not connected: solved idiom not counted");
}

void DefaultGoldMoveHandler(Grid* cell) {
  FillManager* host = FillManager::Instance;
  if (!host) {
    engine::Log::Error("[PuzzleHooks] reward coins cannot fly: there is no FillManager");
    return;
  }
  engine::Log::Infof("[PuzzleHooks] coin flight not connected: four coins from cell {} land unseen",
                     cell ? cell->id : -1);
  // Four coins, one every 0.1 s, each landing after its flight.
  const float flight = GameplayConstants::TimeAwardSpecialCandiesAsync;
  // With a flight of F seconds the coins land at F+0.1, F+0.2, F+0.3 and F+0.4 s, so CheckOver
  // runs four times.
  for (int coin = 1; coin <= 4; ++coin)
    host->StartCoroutine(LandCoin(0.1f * static_cast<float>(coin) + flight));
}

void DefaultGoldRestData() {
  GameplayConstants::levelGoldNum = 0;
}

void DefaultCheckRedPacket() {
  engine::Log::Info("[PuzzleHooks] red packets not connected: no red-packet check");
}

void DefaultCheckRedPacketNew(std::function<void()> continuation) {
  // No red packet to show: the level end goes on at once.
  if (continuation) continuation();
}

void DefaultPlaySound(const std::string& name) {
  engine::Log::Infof("[PuzzleHooks] sound set not connected: sound \"{}\" not played", name);
}

void DefaultShowGameEndWindow(const GameEndWindowData& data) {
  engine::Log::Infof("[PuzzleHooks] level complete with {} idioms", data.idioms.size());
  GameHooks::ShowWindow("GameEndWindow");
}

}  // namespace

// These initialisers run during static initialisation, in no fixed order relative to other source
// files. A hook assigned from another file's static initialiser could be overwritten here, so
// assign hooks after start-up begins.
std::function<void()> PuzzleHooks::showHit = DefaultShowHit;
std::function<void(Grid*)> PuzzleHooks::goldMoveHandler = DefaultGoldMoveHandler;
std::function<void()> PuzzleHooks::goldRestData = DefaultGoldRestData;
std::function<void()> PuzzleHooks::checkRedPacket = DefaultCheckRedPacket;
std::function<void(std::function<void()>)> PuzzleHooks::checkRedPacketNew = DefaultCheckRedPacketNew;
std::function<void(const std::string&)> PuzzleHooks::playSound = DefaultPlaySound;
std::function<void(const GameEndWindowData&)> PuzzleHooks::showGameEndWindow = DefaultShowGameEndWindow;

void PuzzleHooks::ShowHit() {
  // Calling an empty std::function throws std::bad_function_call; this test, repeated in the
  // wrappers below, sends an emptied hook to its default.
  if (showHit)
    showHit();
  else
    DefaultShowHit();
}

void PuzzleHooks::GoldMoveHandler(Grid* cell) {
  if (goldMoveHandler)
    goldMoveHandler(cell);
  else
    DefaultGoldMoveHandler(cell);
}

void PuzzleHooks::GoldRestData() {
  if (goldRestData)
    goldRestData();
  else
    DefaultGoldRestData();
}

void PuzzleHooks::CheckRedPacket() {
  if (checkRedPacket)
    checkRedPacket();
  else
    DefaultCheckRedPacket();
}

void PuzzleHooks::CheckRedPacketNew(std::function<void()> continuation) {
  // Only one branch runs, so the continuation is moved once and reaches exactly one receiver.
  if (checkRedPacketNew)
    checkRedPacketNew(std::move(continuation));
  else
    DefaultCheckRedPacketNew(std::move(continuation));
}

void PuzzleHooks::PlaySound(const std::string& name) {
  if (playSound)
    playSound(name);
  else
    DefaultPlaySound(name);
}

void PuzzleHooks::ShowGameEndWindow(const GameEndWindowData& data) {
  if (showGameEndWindow)
    showGameEndWindow(data);
  else
    DefaultShowGameEndWindow(data);
}

void PuzzleHooks::Reset() {
  showHit = DefaultShowHit;
  goldMoveHandler = DefaultGoldMoveHandler;
  goldRestData = DefaultGoldRestData;
  checkRedPacket = DefaultCheckRedPacket;
  checkRedPacketNew = DefaultCheckRedPacketNew;
  playSound = DefaultPlaySound;
  showGameEndWindow = DefaultShowGameEndWindow;
}
