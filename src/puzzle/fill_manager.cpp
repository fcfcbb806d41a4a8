/*
 * Runs the play of a level as a loop over its blanks. CreatWaitSelected gives each blank cell a
 * pooled button carrying that cell's id, StartFill selects the first blank, and a tap goes through
 * OnFillHandler into Grid::SetFill and AttemptFill, whose verdict either moves the selection on or
 * shows the failure. The list selectedGrids holds the blanks still open; solved cells leave it
 * through SelectedGridsRemoveAt, and searches re-sort it in place, so its order has no lasting
 * meaning. Coin landings, counted by CheckOver, lead to the end window.
 */
#include "puzzle/fill_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/image.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/resources/template.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/board_geometry.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/puzzle_needs.hpp"

FillManager* FillManager::Instance = nullptr;

namespace {

float DistanceTo(const Grid* cell, engine::Vec2 to) {
  return engine::Vec2::Distance({static_cast<float>(cell->indexX), static_cast<float>(cell->indexY)}, to);
}

}  // namespace

void FillManager::Awake() {
  if (Instance && Instance != this && !Instance->isDestroyed())
    engine::Log::Warning("FillManager: a second FillManager awoke; it replaces the first");
  Instance = this;
  fillLayout = node()->GetComponent<engine::GridLayoutGroup>();
  if (!fillLayout) engine::ReportMissingReference(node(), ".", "GridLayoutGroup");
}

void FillManager::OnDestroy() {
  // A replaced manager that is destroyed later must not clear the pointer to its successor.
  if (Instance == this) Instance = nullptr;
}

void FillManager::Init() {
  selectedGrids.clear();
  curSelectedGrids = nullptr;
  gameEndWindowData = {};
  waitOver = GameplayConstants::EndGamePopupDelay;
  rect = node()->rect();
  if (!fillLayout) return;
  engine::Platform::Size screen = engine::Platform::ScreenSize();
  float ratio = screen.width > 0 ? static_cast<float>(screen.height) / static_cast<float>(screen.width) : 0.f;
  // At least one column, so the division below is defined. For a tall screen with a tray 600 wide
  // and 5 columns, the side is 600 / 5 - 5 = 115; at ratio 0.75 with a tray 300 high it is 300 / 3
  // - 5 = 95.
  int columns = std::max(1, fillLayout->constraintCount);
  float side =
      ratio <= kWideScreenRatio ? rect.height / 3.f - 5.f : rect.width / static_cast<float>(columns) - 5.f;
  fillLayout->cellSize = {side, side};
}

void FillManager::SetLayoutEnabled(bool enabled) {
  if (fillLayout) fillLayout->SetEnabled(enabled);
}

engine::Task FillManager::HoldLayout() {
  // A hold still pending from the previous level is ended by StopAllCoroutines in
  // CreatWaitSelected, so it cannot switch the new level's layout off early.
  co_await engine::WaitForSeconds{kLayoutHoldSeconds};
  SetLayoutEnabled(false);
}

// Reuses the first free button and instantiates the template only when none is free. The button is
// not marked as used here: the caller must call OnFill before asking again, or it gets the same
// one.
FillGrid* FillManager::TakeCandidate() {
  for (FillGrid* candidate : fillNodes) {
    if (!candidate->isUsed) {
      candidate->node()->SetActive(true);
      return candidate;
    }
  }
  std::string error;
  auto copy = engine::TemplateLoader::Instantiate(fillTemplate, &error);
  FillGrid* candidate = copy ? copy->GetComponent<FillGrid>() : nullptr;
  if (!candidate) {
    engine::Log::Errorf("FillManager: the candidate template '{}' gives no FillGrid{}{}", fillTemplate,
                        error.empty() ? "" : ": ", error);
    return nullptr;
  }
  copy->SetName("FillGrid_" + std::to_string(fillNodes.size()));
  // The tray node takes over the copy here; fillNodes keeps only a plain pointer to its component.
  node()->AddChild(std::move(copy));
  fillNodes.push_back(candidate);
  return candidate;
}

void FillManager::CreatWaitSelected(std::vector<int> blankIds) {
  // Whatever still runs for the previous level (pulses, coins, the end) ends with it.
  StopAllCoroutines();
  SetLayoutEnabled(true);
  PuzzleNeeds::Get().GoldRestData();
  curSelectedGrids = nullptr;
  // The first buttons of the pool are taken again below: they may stay shown.
  for (size_t i = 0; i < fillNodes.size(); ++i) fillNodes[i]->Rest(i >= blankIds.size());
  selectedGrids.clear();

  std::reverse(blankIds.begin(), blankIds.end());
  std::shuffle(blankIds.begin(), blankIds.end(), engine::Random::Generator());
  IdiomManager* board = IdiomManager::Instance;
  for (int id : blankIds) {
    Grid* cell = board ? board->GetGridForIndex(id) : nullptr;
    if (!cell) {
      engine::Log::Errorf("FillManager: the blank {} is not a cell of the board", id);
      continue;
    }
    FillGrid* candidate = TakeCandidate();
    // OnBlank comes last in this loop, so when no button can be made this cell and the remaining
    // ones keep showing their characters.
    if (!candidate) break;
    selectedGrids.push_back(cell);
    candidate->OnFill(cell->id, cell->wordChar);
    cell->OnBlank();
  }
  // A blank that was skipped above leaves a button that Rest kept shown but nobody took. With 5
  // blanks, one of them not on the board, and 5 pooled buttons, the fifth is hidden here.
  for (FillGrid* candidate : fillNodes)
    if (!candidate->isUsed && candidate->node()->activeSelf()) candidate->node()->SetActive(false);
  StartCoroutine(HoldLayout());
}

bool FillManager::IsOpen(const Grid* cell) const {
  return std::find(selectedGrids.begin(), selectedGrids.end(), cell) != selectedGrids.end();
}

// Measures in board coordinates, not pixels. Cells at equal distance keep their current order,
// which at the start of a level is the shuffled one.
void FillManager::SortByDistance(engine::Vec2 to) {
  std::stable_sort(selectedGrids.begin(), selectedGrids.end(),
                   [to](const Grid* a, const Grid* b) { return DistanceTo(a, to) < DistanceTo(b, to); });
}

void FillManager::StartFill() {
  gameOver = false;
  fillNum = 1;
  // Nearest the top-left corner first.
  SortByDistance({static_cast<float>(BoardGeometry::kMin), static_cast<float>(BoardGeometry::kMax)});
  NextFill();
}

void FillManager::NextFill() {
  Grid* next = nullptr;
  if (!curSelectedGrids)
    next = selectedGrids.empty() ? nullptr : selectedGrids.front();
  else
    next = GetNextNode(curSelectedGrids);
  // With nothing left to select this becomes null, and OnFillHandler then ignores taps until a
  // blank is chosen.
  curSelectedGrids = next;
  if (next) next->SetState(GridState::Selection);
}

Grid* FillManager::GetNextNode(Grid* cell) {
  // A blank holding a wrong candidate qualifies just like an empty one, so the selection can
  // return to it.
  auto qualifies = [cell](const Grid* c) { return c != cell && c->isSpaceGrid && !c->isRight; };
  // The rest of the idioms through this cell, in the order they were loaded.
  for (Idiom* idiom : cell->idioms)
    for (Grid* c : idiom->grids)
      if (qualifies(c)) return c;
  // The idioms crossing the first one.
  if (!cell->idioms.empty()) {
    const Idiom* first = cell->idioms.front();
    for (Grid* crossing : first->grids) {
      if (crossing->idioms.size() <= 1) continue;
      for (Idiom* other : crossing->idioms) {
        // The first idiom's own cells were already tried above. Crossings of a second idiom
        // through the cell are not followed; those blanks are left to the distance search.
        if (other->wordData.id == first->wordData.id) continue;
        for (Grid* c : other->grids)
          if (qualifies(c)) return c;
      }
    }
  }
  // The nearest blank that still needs a candidate, or the first such blank of its idiom when that
  // idiom has several blanks. Open blanks that already hold their right character (their idiom waits
  // for another blank) and the cell itself are passed over: the selection never lands on a blank that
  // is done.
  if (selectedGrids.empty()) return nullptr;
  SortByDistance({static_cast<float>(cell->indexX), static_cast<float>(cell->indexY)});
  auto nearest = std::find_if(selectedGrids.begin(), selectedGrids.end(), qualifies);
  if (nearest == selectedGrids.end()) {
    // Nothing else needs a candidate; the cell itself may, when what it holds is wrong.
    return IsOpen(cell) && cell->isSpaceGrid && !cell->isRight ? cell : nullptr;
  }
  Grid* f = *nearest;
  // With blanks at positions 2 and 4 of a single idiom and position 4 the nearest, the selection
  // lands on 2, because the idiom's cells are scanned in order.
  if (f->idioms.size() == 1 && f->idioms.front()->selectedChars.size() > 1) {
    for (Grid* c : f->idioms.front()->grids)
      if (IsOpen(c) && qualifies(c)) return c;
  }
  return f;
}

void FillManager::OnFillHandler(FillGrid* candidate) {
  if (!candidate) return;
  Grid* cell = curSelectedGrids;
  if (!cell) {
    engine::Log::Warningf("FillManager: the candidate {} was tapped with no blank selected; ignored",
                          candidate->id);
    return;
  }
  // The upper bound is exclusive, so the draw is 0 or 1 and about half of the placements run this
  // check.
  if (engine::Random::Range(0, 2) == 1) PuzzleNeeds::Get().CheckRedPacket();
  // Hidden before SetFill, which brings back the button of the candidate it replaces. When the
  // same candidate is placed again, SetFill leaves its button hidden.
  ShowFillGrid(candidate->id, false);
  cell->SetFill(candidate->id, candidate->wordChar);
  if (cell->AttemptFill()) {
    NextFill();
  } else {
    // This already starts the cell's own shake. ErrorTips then reaches the other open blanks in
    // Fail, and FailAnimation does not restart a shake that is still playing.
    cell->SetState(GridState::Fail);
    ErrorTips();
  }
}

void FillManager::ChangeSelected(Grid* cell) {
  if (!cell) return;
  if (cell != curSelectedGrids) {
    if (Grid* old = curSelectedGrids) {
      // The cell losing the selection returns to the look that fits its content. A failed one only
      // loses its highlight, since SetState(Fail) would replay the sound and the shake.
      if (old->fillId == -1)
        old->SetState(GridState::Alternative);
      else if (old->state == GridState::Fail) {
        if (old->back) old->back->node()->SetActive(false);
      } else
        old->SetState(GridState::WaitInspection);
    }
    curSelectedGrids = cell;
  }
  // The click flag restores the blank face and white tint, which a cell that held a candidate no
  // longer has; NextFill selects without it.
  cell->SetState(GridState::Selection, true);
}

void FillManager::ShowFillGrid(int id, bool state) {
  for (FillGrid* candidate : fillNodes)
    if (candidate->isUsed && candidate->id == id) candidate->node()->SetActive(state);
}

void FillManager::SelectedGridsRemoveAt(Grid* cell) {
  auto it = std::find(selectedGrids.begin(), selectedGrids.end(), cell);
  if (it != selectedGrids.end()) selectedGrids.erase(it);
}

void FillManager::ErrorTips() {
  for (size_t i = 0; i < selectedGrids.size(); ++i)
    if (selectedGrids[i]->state == GridState::Fail) selectedGrids[i]->FailAnimation();
}

bool FillManager::Tips() {
  Grid* cell = curSelectedGrids;
  if (!cell || !cell->isSpaceGrid) return false;
  for (FillGrid* candidate : fillNodes) {
    if (candidate->isUsed && candidate->id == cell->id) {
      // Goes through the same path as a tap, so the hint is judged and advances the selection too.
      // The ids match, so SetFill marks the cell right.
      OnFillHandler(candidate);
      return true;
    }
  }
  return false;
}

void FillManager::FillSuccess(const std::vector<Grid*>& cells) {
  ErrorTips();
  StartCoroutine(SuccessSequence(cells));
}

// Takes the cells by value because the coroutine keeps running after FillSuccess has returned and
// the caller's vector may be gone.
engine::Task FillManager::SuccessSequence(std::vector<Grid*> cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    co_await engine::WaitForSeconds{kSuccessStepSeconds};
    cells[i]->SuccessAnimation();
    if (i + 1 == cells.size()) PuzzleNeeds::Get().GoldMoveHandler(cells[i]);
  }
}

void FillManager::CheckOver() {
  fillNum += 1;
  int words = IdiomManager::Instance ? IdiomManager::Instance->GetWordsCount() : 0;
  // With 3 words the threshold is 12. The count starts at 1, so the 11th call reaches it; later
  // calls start GameOver again, and its flag lets only one of them through. A word count of 0
  // never ends the level.
  if (words > 0 && fillNum >= 4 * words) StartCoroutine(GameOver());
}

engine::Task FillManager::GameOver() {
  co_await engine::WaitForSeconds{waitOver};
  if (gameOver) co_return;
  gameOver = true;
  // The callback may run after this component is gone, so it checks the token before touching any
  // member.
  std::weak_ptr<void> life = LifeToken();
  PuzzleNeeds::Get().CheckRedPacketNew([this, life] {
    if (life.expired()) return;
    gameEndWindowData.idioms =
        IdiomManager::Instance ? IdiomManager::Instance->GetWords() : std::vector<Idiom>{};
    PuzzleNeeds::Get().ShowGameEndWindow(gameEndWindowData);
  });
}

bool FillManager::CheckGameOver() const {
  return selectedGrids.empty();
}
