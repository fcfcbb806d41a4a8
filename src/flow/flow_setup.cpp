/*
 * Connects the puzzle's and the player state's replaceable functions to the scene objects that
 * serve them. The lambdas look up each Instance when they run, not when they are installed, so
 * they can be set before a scene exists and go on working after a scene is replaced.
 */
#include "flow/flow_setup.hpp"

#include "engine/core/log.hpp"
#include "flow/gold_move_manager.hpp"
#include "flow/hit_manager.hpp"
#include "player/game_hooks.hpp"
#include "puzzle/game_end_window_data.hpp"
#include "puzzle/puzzle_hooks.hpp"
#include "windows/ui_hooks.hpp"
#include "windows/ui_manager.hpp"

void InstallFlowHooks() {
  InstallUiHooks();
  PuzzleHooks::Reset();
  auto standInFlight = PuzzleHooks::goldMoveHandler;
  auto standInReset = PuzzleHooks::goldRestData;
  PuzzleHooks::showHit = [] {
    if (HitManager::Instance)
      HitManager::Instance->ShowHit();
    else
      engine::Log::Warning("[Flow] no combo counter on screen: solved idiom not counted");
  };
  PuzzleHooks::goldMoveHandler = [standInFlight](Grid* cell) {
    if (GoldMoveManager::Instance)
      GoldMoveManager::Instance->GoldMoveHandler(cell);
    else
      standInFlight(cell);
  };
  PuzzleHooks::goldRestData = [standInReset] {
    if (GoldMoveManager::Instance)
      GoldMoveManager::Instance->RestData();
    else
      standInReset();
  };
  PuzzleHooks::showGameEndWindow = [](const GameEndWindowData& data) {
    if (!UIManager::Instance) {
      engine::Log::Error("[Flow] no window manager: the level-complete window cannot open");
      return;
    }
    // The record is handed on by address, so it has to live at least until ShowWindow returns.
    UIManager::Instance->ShowWindow(WindowType::GameEndWindow, &data);
  };
  GameHooks::startManagers = [] {
    engine::Log::Info("[Flow] start-up: ad pre-processing and configuration are not part of this build yet");
    if (UIManager::Instance)
      UIManager::Instance->Init();
    else
      engine::Log::Error("[Flow] start-up: the main scene has no window manager");
    engine::Log::Info(
        "[Flow] start-up: template tables, official ranks and the ad bubble are not part of this build yet");
  };
}
