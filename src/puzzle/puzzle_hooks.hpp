#pragma once
// The calls the puzzle makes into parts of the game that plug in from elsewhere: the combo counter, the
// reward coins, the red packets, the sound set and the level-complete window. Each is a replaceable
// function; the part that serves it assigns its own at start-up:
//
//   PuzzleHooks::showHit = [] { HitManager::Instance->ShowHit(); };
//
// Until then (and after Reset) each default logs what would have happened, so nothing is lost silently,
// and the level still plays to its end headless: the default coin flight lands four coins (one every
// 0.1 s, each after a flight of GameplayConstants::TimeAwardSpecialCandiesAsync seconds), counting
// levelGoldNum and calling FillManager::CheckOver() for each; the default red-packet check answers no.
// Assigning an empty function is the same as the default. Main thread only.
#include <functional>
#include <string>

class Grid;
struct GameEndWindowData;

struct PuzzleHooks {
  // HitManager.ShowHit(): one solved idiom for the combo counter.
  static std::function<void()> showHit;
  // GoldMoveManager.GoldMoveHandler(cell): four reward coins fly from a solved idiom's last cell; each
  // landing counts levelGoldNum and calls FillManager::CheckOver().
  static std::function<void(Grid* cell)> goldMoveHandler;
  // GoldMoveManager.RestData(): the level's coin counter back to 0, its text empty.
  static std::function<void()> goldRestData;
  // RedPacketManager.CheckRedPacket(): a chance of a red packet while the player fills.
  static std::function<void()> checkRedPacket;
  // RedPacketManager.CheckRedPacketNew(continuation): at the level end; runs the continuation itself
  // when it shows no red packet (or after the red packet is closed).
  static std::function<void(std::function<void()> continuation)> checkRedPacketNew;
  // The sound set: one-shot sounds by name ("false", "ture").
  static std::function<void(const std::string& name)> playSound;
  // UIManager.ShowWindow(GameEndWindow, data). The default hands the window type on to
  // GameHooks::ShowWindow (without the data).
  static std::function<void(const GameEndWindowData& data)> showGameEndWindow;

  // The calls as the puzzle makes them (the default when a hook is empty).
  static void ShowHit();
  static void GoldMoveHandler(Grid* cell);
  static void GoldRestData();
  static void CheckRedPacket();
  static void CheckRedPacketNew(std::function<void()> continuation);
  static void PlaySound(const std::string& name);
  static void ShowGameEndWindow(const GameEndWindowData& data);

  // Every hook back to its default.
  static void Reset();
};
