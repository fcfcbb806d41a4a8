#pragma once
// The exam's entry screen, a panel of the main scene: today's attempts left, the start button, the home
// button, and once a day the reward preview. Starting spends one of the day's three attempts; the first
// attempt of an allotment stores when it was started ("Exam_first_time"), and the allotment comes back
// at the first Show after a new day has begun since then (DailyReset).
//
// The assembly calls Init once when it creates the panel (also while the panel is still inactive: it
// finds its nodes itself; reach the component with GetComponent<ExamScene>, Instance is set once the
// panel has been shown), and Show each time the exam screen opens (the tips window calls it again when
// a result closes). With no question that can be asked (no question file, or none of its questions
// names an idiom of the dictionary) the start button refuses with a toast and spends nothing.
// References, below the component's node:
//   "Top/Home"               Button  back to the main screen
//   "Entry/StartExam"        Button  starts an attempt
//   "Entry/StartExam/ExamCountText"  Text  "今天还有<color=#E6FF17>3</color>次机会" (shown with the button)
#include "engine/core/component.hpp"
#include "windows/tips_window_data.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ExamScene : public engine::ComponentT<ExamScene> {
 public:
  static constexpr const char* kExamFirstTimeKey = "Exam_first_time";
  static constexpr const char* kRewardPreviewKey = "ShowRewardPreview_first_time";
  static constexpr const char* kNoAttemptTips = "今日殿试次数已用尽";
  static constexpr const char* kNoQuestionTips = "殿试题目无法读取，暂时不能开考";

  static ExamScene* Instance;

  ExamScene() = default;

  void Awake() override;
  void OnDestroy() override;

  // One-time set-up: the buttons are connected (a second call changes nothing).
  void Init();
  void Show();

  void ShowRewardPreview();
  void ExamCount();
  void HomeHandler();
  void StartExamHandler();

  engine::Button* Home = nullptr;
  engine::Button* StartExam = nullptr;
  engine::Text* ExamCountText = nullptr;
  ::TipsWindowData TipsWindowData;

 private:
  void EnsureRefs();
  bool initialized_ = false;
  bool bound_ = false;
};
