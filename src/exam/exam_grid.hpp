#pragma once
// One character cell of the exam's idiom row: a background showing the cell's ExamState, the character,
// and the cell's opacity. A right answer pulses the cells and then lets them sink away and fade.
//
// Template (in resources/UI/Panels/ExamScene.json): the node with a CanvasGroup and this component, its
// children "image" (Image, the background) and "word" (Text, the character). Properties:
//   "fillSprites": [normal, wrong, right, blank]  background sprite paths, indexed by ExamState
//   "Default":     the normal character colour
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"
#include "exam/exam_state.hpp"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

class ExamGrid : public engine::ComponentT<ExamGrid> {
 public:
  // The right-answer pulse: scale 1.2 and back, 0.1 s a way. The sink: 20 units down while fading out.
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseDuration = 0.1f;
  static constexpr int kPulseLoops = 2;
  static constexpr float kMoveDistance = 20.f;
  static constexpr float kMoveDuration = 0.3f;

  ExamGrid() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("fillSprites", &ExamGrid::fillSprites, ReadFillSprites),
                      engine::Property("Default", &ExamGrid::Default)};
  }
  void Awake() override;

  // Remembers where the cell stands (initPos) and where it sinks to (movePos).
  void Init();
  // Shows a character in the normal state.
  void OnFill(const std::string& text);
  // The blank awaiting an answer: no character, state Selection.
  void OnBlank();
  void SetState(ExamState state);
  // Home position, fully opaque, no character, state Static; running animations stop.
  void Rest();
  // Plays "ture" and pulses; the cell turns Success when the pulse ends.
  void SuccessAnimation();
  // Fades out while sinking to movePos.
  void MoveAnimation();

  // The shown character ("" for none).
  const std::string& text() const;

  engine::CanvasGroup* CanvasGroup = nullptr;
  engine::Image* image = nullptr;
  engine::Text* word = nullptr;
  // Exactly 4: a shorter or longer list is reported and fitted.
  static void ReadFillSprites(ExamGrid& self, const engine::PropertyReader& in, std::string_view key);

  std::vector<std::string> fillSprites{"", "", "", ""};
  engine::Color Default = engine::Color::Black();
  engine::Vec3 initPos;
  engine::Vec3 movePos;
  ExamState state = ExamState::Static;

 private:
  void EnsureRefs();
  void StopTweens();
  bool bound_ = false;
  engine::TweenHandle pulse_, fade_, move_;
};
