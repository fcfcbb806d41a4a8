/*
 * Keeps one board square and judges what is placed in it. OnBlank opens it, SetFill records the
 * candidate here and in the fills of each idiom through the cell, and AttemptFill then asks those
 * idioms for their verdict. While nothing is placed fillId is -1. SetState turns each state into
 * face, highlight and character colour, and Rest clears the cell for its next use.
 */
#include "puzzle/grid.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/idiom.hpp"
#include "puzzle/puzzle_needs.hpp"

namespace {

void RemoveOne(std::vector<int>& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

FillManager* Controller() {
  if (!FillManager::Instance) engine::Log::Error("Grid: there is no FillManager to hand the cell to");
  return FillManager::Instance;
}

}  // namespace

void Grid::Awake() {
  EnsureRefs();
}

void Grid::ReadFillSprites(Grid& self, const engine::PropertyReader& in, std::string_view key) {
  std::vector<std::string> sprites;
  in.ReadJson(key, sprites);
  // A missing or empty list keeps the current faces.
  if (sprites.empty()) return;
  if (sprites.size() != 3)
    engine::Log::Warningf("{}: Grid 'fillSprites' should list 3 faces but lists {}", in.where(),
                          sprites.size());
  // Pads with empty paths or cuts the list, so the face indexes 0 to 2 used by SetFace and Rest
  // exist.
  sprites.resize(3);
  self.fillSprites = sprites;
}

void Grid::EnsureRefs() {
  if (bound_ || !node()) return;
  bound_ = true;
  word = engine::RequireChild<engine::Text>(this, "word");
  back = engine::RequireChild<engine::Image>(this, "back");
  content = engine::RequireChild<engine::Image>(this, "content");
  onclick = node()->GetComponent<engine::Button>();
  if (!onclick) engine::ReportMissingReference(node(), ".", "Button");
}

void Grid::Init(int id_, int indexX_, int indexY_, float width) {
  EnsureRefs();
  id = id_;
  indexX = indexX_;
  indexY = indexY_;
  node()->SetSize({width, width});
  rect = node()->rect();
  TileWidth = rect.width;
  TileHeight = rect.height;
  // Init may run again on the same cell; a second listener would make one tap call OnClick twice.
  if (onclick && !tapRegistered_) {
    tapRegistered_ = true;
    onclick->onClick.AddListener([this] { OnClick(); });
  }
}

void Grid::RestPos() {
  node()->SetLocalPosition(initPos);
}

void Grid::SetOffsetPos(engine::Vec3 offset) {
  node()->SetLocalPosition(node()->localPosition() - offset);
}

void Grid::OnFill(const std::string& c, Idiom* idiom) {
  node()->SetActive(true);
  // A crossing cell is filled once per idiom. A repeated pointer would make SetFill enter the
  // candidate twice in the same idiom.
  if (std::find(idioms.begin(), idioms.end(), idiom) == idioms.end()) idioms.push_back(idiom);
  wordChar = c;
  if (word) word->SetText(c);
}

void Grid::OnBlank() {
  isSpaceGrid = true;
  if (word) word->SetText("");
  SetState(GridState::Alternative);
}

void Grid::SetFace(int sprite, engine::Color color) {
  if (!content) return;
  if (sprite >= 0) content->SetSprite(fillSprites[static_cast<size_t>(sprite)]);
  content->SetColor(color);
}

void Grid::SetCharColor(engine::Color color) {
  if (word) word->SetColor(color);
}

void Grid::SetState(GridState next, bool click) {
  SetCharColor(Default);
  auto showBack = [this](bool shown) {
    if (back) back->node()->SetActive(shown);
  };
  switch (next) {
    case GridState::Static:
      showBack(false);
      SetFace(2, engine::Color::White());
      break;
    case GridState::Selection:
      showBack(true);
      if (click) SetFace(0, engine::Color::White());
      // Reads the old state, which is replaced only at the end, so a failed blank that is selected
      // again keeps its red character.
      SetCharColor(state == GridState::Fail ? kRed : Default);
      break;
    case GridState::Success:
      showBack(false);
      SetFace(1, engine::Color::White());
      SetCharColor(engine::Color::White());
      break;
    case GridState::Fail:
      showBack(true);
      PuzzleNeeds::Get().PlaySound("false");
      FailAnimation();
      break;
    case GridState::WaitInspection:
      showBack(false);
      SetFace(2, kYellow);
      break;
    case GridState::Alternative:
      showBack(false);
      SetFace(0, engine::Color::White());
      break;
  }
  state = next;
}

void Grid::SetFill(int candidateId, const std::string& c) {
  FillManager* controller = Controller();
  // The old fillId must last through the whole loop. When candidate 7 replaces 3 in a crossing
  // cell, both idioms drop 3 and gain 7; changing fillId earlier would leave 3 in the second one.
  for (Idiom* idiom : idioms) {
    if (fillId != -1) {
      // The candidate that was here goes back to the tray (unless it is the one being placed again).
      if (fillId != candidateId && controller) controller->ShowFillGrid(fillId, true);
      RemoveOne(idiom->fills, fillId);
    }
    idiom->fills.push_back(candidateId);
  }
  fillId = candidateId;
  // The text must be set before the check below, which compares the shown character with the
  // correct one.
  if (word) word->SetText(c);
  // The candidate made for this cell is always right, and so is one with the same character.
  isRight = id == fillId || text() == wordChar;
  SetState(GridState::WaitInspection);
}

bool Grid::AttemptFill() {
  // Each idiom is asked, even after one has failed, so that all of them process the placement. A
  // cell in a single idiom fails with it, and a cell without idioms counts as failed.
  size_t failed = 0;
  for (size_t i = 0; i < idioms.size(); ++i)
    if (!idioms[i]->OnFill()) ++failed;
  // A crossing cell succeeds unless both of its idioms failed.
  return failed < idioms.size();
}

bool Grid::IsFillSuccess() {
  isRight = id == fillId || text() == wordChar;
  return isRight;
}

void Grid::SetFillSuccessHandler() {
  // A crossing cell can be reported solved by both of its idioms; the second call stops here.
  if (!isSpaceGrid) return;
  if (FillManager* controller = Controller()) controller->SelectedGridsRemoveAt(this);
  isSpaceGrid = false;
  SetState(GridState::Static);
}

void Grid::FailAnimation() {
  if (content) content->SetColor(kYellow);
  SetCharColor(kRed);
  // The tint above is applied even during a shake, but a second shake started midway would take
  // the displaced x as its home. Six alternating ways end back at x.
  if (failedTween.IsPlaying()) return;
  state = GridState::Fail;
  float x = node()->localPosition().x;
  failedTween = engine::DOLocalMoveX(node(), x + kShakeDistance, kShakeDuration)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(kShakeLoops, engine::LoopType::Yoyo)
                    .SetLink(this);
}

void Grid::SuccessAnimation() {
  PuzzleNeeds::Get().PlaySound("ture");
  if (successTween.IsPlaying()) return;
  successTween = engine::DOScale(node(), kPulseScale, kPulseDuration)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(kPulseLoops, engine::LoopType::Yoyo)
                     .SetLink(this)
                     .OnComplete([this] { SetState(GridState::Success); });
}

void Grid::RestFill() {
  FillManager* controller = Controller();
  for (Idiom* idiom : idioms) {
    if (fillId != -1) {
      if (controller) controller->ShowFillGrid(fillId, true);
      RemoveOne(idiom->fills, fillId);
    }
  }
  // Cleared after the loop, since each idiom needs the old id. The state is not changed here:
  // OnClick goes on to ChangeSelected, which sets it.
  fillId = -1;
  isRight = false;
  if (word) word->SetText("");
}

void Grid::Rest(bool hide) {
  fillId = -1;
  isRight = false;
  if (word) word->SetText("");
  // A shake or pulse still running would otherwise carry on moving the cell of the next level.
  failedTween.Kill();
  successTween.Kill();
  failedTween = {};
  successTween = {};
  // Scale and position are reset after the tweens are killed, because a tween stopped midway
  // leaves the cell enlarged or shifted.
  node()->SetLocalScale({1, 1, 1});
  RestPos();
  isSpaceGrid = false;
  idioms.clear();
  wordChar.clear();
  if (content) content->SetSprite(fillSprites[2]);
  if (back) {
    back->SetColor(engine::Color::White());
    back->node()->SetActive(false);
  }
  if (hide) node()->SetActive(false);
}

void Grid::OnClick() {
  // Given characters and solved cells are not blanks, so tapping them does nothing.
  if (!isSpaceGrid) return;
  if (fillId != -1) RestFill();
  if (FillManager* controller = Controller()) controller->ChangeSelected(this);
}

const std::string& Grid::text() const {
  // Static, so the returned reference stays valid when there is no text child.
  static const std::string kEmpty;
  return word ? word->text() : kEmpty;
}
