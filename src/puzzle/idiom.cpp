/*
 * Judges a fully filled idiom by the success of its blank cells, then drives the outcome: wrong
 * blanks shake, or the combo display, the cells and the fill controller run in that order.
 */
#include "puzzle/idiom.hpp"

#include "puzzle/fill_manager.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/puzzle_needs.hpp"

bool Idiom::OnFill() {
  // Not every blank holds a candidate yet: nothing to judge.
  if (selectedChars.size() != fills.size()) return true;
  bool failed = false;
  for (Grid* cell : grids)
    if (cell->isSpaceGrid && !cell->IsFillSuccess()) failed = true;
  if (failed) {
    for (Grid* cell : grids)
      if (cell->isSpaceGrid && !cell->isRight) cell->FailAnimation();
    return false;
  }
  PuzzleNeeds::Get().ShowHit();
  for (Grid* cell : grids) cell->SetFillSuccessHandler();
  if (FillManager::Instance) FillManager::Instance->FillSuccess(grids);
  return true;
}
