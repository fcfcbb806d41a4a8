#pragma once
// What the puzzle needs from the rest of the game: the combo counter, the reward coins, the red packets,
// the sound set and the level-complete window. The composition root (src/app) provides it for the run;
// PuzzleNeeds::Get() reaches it. Outside an assembled game Get() answers with a provider that logs each
// call as an error and does nothing (the red-packet check at the level end goes on at once). Main thread
// only.
#include <functional>
#include <string>

class Grid;
struct GameEndWindowData;

class PuzzleNeeds {
 public:
  virtual ~PuzzleNeeds() = default;

  // HitManager.ShowHit(): one solved idiom for the combo counter.
  virtual void ShowHit() = 0;
  // GoldMoveManager.GoldMoveHandler(cell): four reward coins fly from a solved idiom's last cell; each
  // landing counts levelGoldNum and calls FillManager::CheckOver().
  virtual void GoldMoveHandler(Grid* cell) = 0;
  // GoldMoveManager.RestData(): the level's coin counter back to 0, its text empty.
  virtual void GoldRestData() = 0;
  // RedPacketManager.CheckRedPacket(): a chance of a red packet while the player fills.
  virtual void CheckRedPacket() = 0;
  // RedPacketManager.CheckRedPacketNew(continuation): at the level end; runs the continuation itself
  // when it shows no red packet (or after the red packet is closed).
  virtual void CheckRedPacketNew(std::function<void()> continuation) = 0;
  // The sound set: one-shot sounds by name ("false", "ture").
  virtual void PlaySound(const std::string& name) = 0;
  // UIManager.ShowWindow(GameEndWindow, data).
  virtual void ShowGameEndWindow(const GameEndWindowData& data) = 0;

  static PuzzleNeeds& Get();
};
