#pragma once
// The palace exam on the exam screen: a timed run of questions, each a four-character idiom with one
// character blanked and two candidates to choose from. progressMax (21) right answers within TotalTime
// (260 s) win; a wrong answer or the countdown reaching zero fails, and a revive may continue the run
// with a new question and the time that was left. No question is asked twice within one run.
//
// The questions are the text resource "examsNew" (TempExams), read when the component awakes; an idiom
// id indexes the dictionary of the Generator. A malformed question (answer outside 1..4, right candidate
// outside its list) is logged with its position and left out; one whose idiom the dictionary lacks is
// skipped when it is drawn (the dictionary may be read after the questions).
//
// References, found below the component's node (the exam screen's root) when it awakes:
//   "Exam/WordsParent"          the row of four ExamGrid cells (its children, left to right)
//   "Exam/ChoicesParent"        the row of Choice buttons (its children, in candidate order)
//   "Top/Progress/Fill"         Image (Filled): the progress bar, 0..1
//   "Top/Progress/progressText" Text "3/21题"
//   "Top/Progress/Box"          the picture that pulses with each right answer
//   "Top/CountDown/countDown"   Text "259秒"; red in the last kRedSeconds
//
// Timings (from the tap): a right answer pulses the cells at 0.1, 0.2, 0.3, 0.4 s, lets them sink and
// fade at 0.7 … 1.0 s and counts the answer at 1.3 s; a wrong answer marks the cells at once, shakes the
// row from 0.1 s and fails at 0.6 s. A new question grows its cells and buttons in, one every 0.1 s over
// 0.2 s each. The countdown ticks once a second of game time while a run is on, also during animations.
//
// A second tap while an answer is being judged is ignored (one answer per question), and so is a tap
// once the run has ended. When a run fails while a right answer is still animating, that answer no longer
// leads to a next question.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/tween/tween_handle.hpp"
#include "tables/temp_exams.hpp"
#include "windows/tips_window_data.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Choice;
class ExamGrid;

class ExamManager : public engine::ComponentT<ExamManager> {
 public:
  using TempExam = Template::TemplateData::TempExam;
  using TempExams = Template::TemplateData::TempExams;

  static constexpr const char* kExamsPath = "examsNew";
  static constexpr float kWaitShow = 0.1f;
  static constexpr float kGrowDuration = 0.2f;
  static constexpr float kShrinkDuration = 0.2f;
  static constexpr float kBoxPulseScale = 1.2f;
  static constexpr float kShakeDistance = 5.f;
  static constexpr int kShakeLoops = 6;
  static constexpr float kRedSeconds = 10.f;

  static ExamManager* Instance;

  ExamManager() = default;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // The entry state: rows hidden, no progress, 260秒, countdown stopped.
  void Show();
  // Begins a run with the full set of questions.
  void ShowExam();
  // timeRemaining + AddTime, at most TotalTime.
  void AddTime();
  // Resumes the countdown with the time left and asks the next question.
  void Revive();

  // Draws the next question from the pool and shows it. A question whose idiom the dictionary lacks is
  // skipped; when none at all can be asked, nothing is shown (logged).
  void RandomExam();
  // Whether some question names a four-character idiom of the dictionary.
  bool HasQuestionToAsk() const;
  bool CanAsk(const TempExam& question) const;
  void ShowWord();
  void ShowChoice();
  // The tap on candidate number `id` (1-based).
  void ChoseCallBack(int id);
  // Counts a right answer; true while the exam goes on, false once it is won.
  bool CheckProgress();
  void ExamWin();
  void ExamFail();

  // Reads a question file, replacing `exams`. False when it is missing or unreadable.
  bool LoadExams(const std::string& path = kExamsPath);
  // The idiom of the question on screen ("" when none).
  std::string CurrentWord() const;
  // Whether the buttons take an answer now.
  bool CanChoose() const { return canChoose_; }

  std::vector<ExamGrid*> examGridS;
  std::vector<Choice*> choices;
  engine::Image* progress = nullptr;
  engine::Text* progressText = nullptr;
  engine::Node* Box = nullptr;
  engine::Node* WordsParent = nullptr;
  engine::Node* ChoicesParent = nullptr;
  engine::Text* countDown = nullptr;
  TempExams exams;
  std::vector<int> examsId;  // positions in exams.exams not asked yet in this run
  const TempExam* curExam = nullptr;
  ExamGrid* curSelect = nullptr;
  float waitShow = kWaitShow;
  float curProgress = 0;
  ::TipsWindowData TipsWindowData;
  float timeRemaining = 0;
  bool startCountDown = false;
  double times = 0;

 private:
  engine::Task SyncShowWord();
  engine::Task SyncShowChoice();
  engine::Task SyncShowSuccess();
  engine::Task SyncShowFail();
  void ShowTime();
  void StopRun();
  void Pulse(engine::Node* node);

  bool bound_ = false;
  bool canChoose_ = false;
  engine::Color countDownColor_ = engine::Color::White();
  engine::TaskHandle wordTask_, choiceTask_, answerTask_;
  engine::TweenHandle boxPulse_, shake_;
  engine::Vec3 wordsHome_;
};
