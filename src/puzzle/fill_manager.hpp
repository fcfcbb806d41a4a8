#pragma once
// The play of one level: the tray of candidate buttons (one per blank, showing the correct characters of
// all blanks in shuffled order), the selected blank, placing a tapped candidate and letting the cell
// judge it, moving the selection to the next blank, the hint, the success sequence of a solved idiom and
// the level end once enough reward coins have landed.
//
// This component's node is the tray; a GridLayoutGroup on it lays the candidate buttons out (its column
// count comes with the scene). Template property: "fillTemplate" (default "UI/FillGrid").
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/task.hpp"
#include "puzzle/game_end_window_data.hpp"

namespace engine {
class GridLayoutGroup;
}

class FillGrid;
class Grid;

class FillManager : public engine::ComponentT<FillManager> {
 public:
  // Seconds after which the tray's layout is switched off again, so that buttons keep their places.
  static constexpr float kLayoutHoldSeconds = 0.2f;
  // Seconds between the success pulses of a solved idiom's cells.
  static constexpr float kSuccessStepSeconds = 0.1f;
  // Screens no taller than this ratio size the tray's cells by its height (three rows).
  static constexpr float kWideScreenRatio = 1.35f;

  // The FillManager of the running scene; null before its Awake and after its destruction.
  static FillManager* Instance;

  FillManager() = default;

  void Awake() override;
  void OnDestroy() override;
  static constexpr auto Properties() {
    return std::tuple{engine::Property("fillTemplate", &FillManager::fillTemplate)};
  }

  // Once, from IdiomManager::Init: lists, window data, the end delay and the tray's cell size.
  void Init();
  // A new level's tray: clears the previous play, makes one candidate per blank in shuffled order and
  // turns the cells into blanks.
  void CreatWaitSelected(std::vector<int> blankIds);
  // Play starts: the blank nearest the board's top-left corner is selected.
  void StartFill();
  // A candidate button was tapped.
  void OnFillHandler(FillGrid* candidate);
  // A blank was tapped (it has already taken back its candidate).
  void ChangeSelected(Grid* cell);
  // Shows or hides the in-use candidate buttons made for blank `id`.
  void ShowFillGrid(int id, bool state);
  void SelectedGridsRemoveAt(Grid* cell);
  // Every open blank in Fail shakes.
  void ErrorTips();
  // The hint: the selected blank's own candidate is placed in it. False when there is nothing to place.
  bool Tips();
  // An idiom was solved: its cells pulse one after the other and four coins fly from the last one.
  void FillSuccess(const std::vector<Grid*>& cells);
  // One reward coin has landed.
  void CheckOver();
  // No open blank remains.
  bool CheckGameOver() const;
  void NextFill();
  Grid* GetNextNode(Grid* cell);

  std::string fillTemplate = "UI/FillGrid";
  std::vector<FillGrid*> fillNodes;
  std::vector<Grid*> selectedGrids;
  Grid* curSelectedGrids = nullptr;
  engine::Rect rect;
  engine::GridLayoutGroup* fillLayout = nullptr;
  bool gameOver = false;
  GameEndWindowData gameEndWindowData;
  int fillNum = 1;
  float waitOver = 1.0f;

 private:
  FillGrid* TakeCandidate();
  void SetLayoutEnabled(bool enabled);
  engine::Task HoldLayout();
  engine::Task SuccessSequence(std::vector<Grid*> cells);
  engine::Task GameOver();
  void SortByDistance(engine::Vec2 to);
  bool IsOpen(const Grid* cell) const;
};
