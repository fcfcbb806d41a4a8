/*
 * Keeps one cell's look in step with its state. Init records the resting place, OnFill and OnBlank
 * set the character and go through SetState, and the two animations run as tweens whose handles
 * are kept so that Rest can cancel them. Rest does not touch the scale, which the owner sets.
 */
#include "exam/exam_grid.hpp"

#include <optional>

#include "engine/core/log.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "puzzle/puzzle_needs.hpp"

namespace {}  // namespace

void ExamGrid::ReadFillSprites(ExamGrid& self, const engine::PropertyReader& in, std::string_view key) {
  std::vector<std::string> sprites;
  in.ReadJson(key, sprites);
  if (sprites.empty()) return;
  if (sprites.size() != 4)
    engine::Log::Warningf("{}: ExamGrid 'fillSprites' should list 4 backgrounds but lists {}", in.where(),
                          sprites.size());
  // A short list is padded with empty paths, which SetState skips, so such a state keeps the
  // picture already shown.
  sprites.resize(4);
  self.fillSprites = sprites;
}

void ExamGrid::Awake() {
  EnsureRefs();
}

void ExamGrid::EnsureRefs() {
  // Init may come before this cell's own Awake, so both bind through here and the flag makes the
  // second call do nothing.
  if (bound_ || !node()) return;
  bound_ = true;
  CanvasGroup = node()->GetComponent<engine::CanvasGroup>();
  if (!CanvasGroup) engine::ReportMissingReference(node(), ".", "CanvasGroup");
  image = engine::RequireChild<engine::Image>(this, "image");
  word = engine::RequireChild<engine::Text>(this, "word");
}

void ExamGrid::Init() {
  EnsureRefs();
  initPos = node()->localPosition();
  movePos = initPos;
  movePos.y -= kMoveDistance;
  movePos.z = 0;
}

void ExamGrid::OnFill(const std::string& text) {
  if (word) word->SetText(text);
  SetState(ExamState::Static);
}

void ExamGrid::OnBlank() {
  if (word) word->SetText("");
  SetState(ExamState::Selection);
}

void ExamGrid::SetState(ExamState next) {
  // The colour goes back to Default first, so white lasts only while the state is Success.
  if (word) word->SetColor(Default);
  const int index = static_cast<int>(next);
  if (next == ExamState::Success && word) word->SetColor(engine::Color::White());
  if (image && index >= 0 && index < static_cast<int>(fillSprites.size()) && !fillSprites[index].empty())
    image->SetSprite(fillSprites[static_cast<size_t>(index)]);
  state = next;
}

void ExamGrid::StopTweens() {
  pulse_.Kill();
  fade_.Kill();
  move_.Kill();
  pulse_ = fade_ = move_ = {};
}

void ExamGrid::Rest() {
  EnsureRefs();
  // Tweens stop before position and opacity are reset; a running sink would otherwise overwrite
  // them on its next update.
  StopTweens();
  node()->SetLocalPosition(initPos);
  if (CanvasGroup) CanvasGroup->SetAlpha(1.f);
  if (word) word->SetText("");
  SetState(ExamState::Static);
}

void ExamGrid::SuccessAnimation() {
  PuzzleNeeds::Get().PlaySound("ture");
  pulse_.Kill();
  // Two Yoyo loops of 0.1 s go from 1 to 1.2 and back, so Success is set 0.2 s after the start.
  pulse_ = engine::DOScale(node(), kPulseScale, kPulseDuration)
               .SetEase(engine::Ease::Linear)
               .SetLoops(kPulseLoops, engine::LoopType::Yoyo)
               .SetLink(this)
               .OnComplete([this] { SetState(ExamState::Success); });
}

void ExamGrid::MoveAnimation() {
  if (CanvasGroup) {
    engine::CanvasGroup* group = CanvasGroup;
    fade_ = engine::DOFloat([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.f,
                            kMoveDuration, this)
                .SetLink(this);
  }
  move_ = engine::DOLocalMove(node(), movePos, kMoveDuration).SetLink(this);
}

const std::string& ExamGrid::text() const {
  static const std::string kEmpty;
  return word ? word->text() : kEmpty;
}
