/*
 * Runs a timed series of questions as coroutines and tweens around two flags: startCountDown says
 * that a run is on, canChoose_ that a tap may be judged. ShowExam fills the pool and RandomExam
 * draws from it; ChoseCallBack starts the success or fail coroutine, and success leads through
 * CheckProgress back to RandomExam or to ExamWin. Update counts down beside this and may end the
 * run in mid-animation, so the answer coroutines test startCountDown after their waits. Show must
 * come before ShowExam for a fresh run, since ShowExam does not reset curProgress.
 */
#include "exam/exam_manager.hpp"

#include <optional>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/resources/resources.hpp"
#include "engine/tween/dotween.hpp"
#include "exam/choice.hpp"
#include "exam/emperor_manager.hpp"
#include "exam/exam_grid.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/puzzle_needs.hpp"
#include "util/text_format.hpp"
#include "windows/ui_manager.hpp"

ExamManager* ExamManager::Instance = nullptr;

namespace {

const engine::Color kRed = engine::Color::Hex("#B22222");

// The code points of a UTF-8 text, each as its own UTF-8 text.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE4 >> 4 is 0xE, so three bytes form one character. A stray
    // byte counts as 1, so the loop still advances.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) n = text.size() - i;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

void ExamManager::Awake() {
  if (Instance && Instance != this && !Instance->isDestroyed())
    engine::Log::Warning("ExamManager: a second exam screen awoke; it replaces the first");
  Instance = this;
  LoadExams();
  // A repeated Awake must not search again, or the cells and buttons would be added to the lists
  // twice.
  if (!bound_) {
    bound_ = true;
    WordsParent = engine::RequireChild(this, "Exam/WordsParent");
    ChoicesParent = engine::RequireChild(this, "Exam/ChoicesParent");
    progress = engine::RequireChild<engine::Image>(this, "Top/Progress/Fill");
    progressText = engine::RequireChild<engine::Text>(this, "Top/Progress/progressText");
    Box = engine::RequireChild(this, "Top/Progress/Box");
    countDown = engine::RequireChild<engine::Text>(this, "Top/CountDown/countDown");
    if (countDown) countDownColor_ = countDown->color();
    if (WordsParent) {
      wordsHome_ = WordsParent->localPosition();
      for (const auto& child : WordsParent->children())
        if (auto* cell = child->GetComponent<ExamGrid>()) examGridS.push_back(cell);
      if (examGridS.size() != 4)
        engine::Log::Errorf("load error: {}: the exam needs 4 cells, found {}", WordsParent->Path(),
                            examGridS.size());
    }
    if (ChoicesParent) {
      for (const auto& child : ChoicesParent->children())
        if (auto* choice = child->GetComponent<Choice>()) choices.push_back(choice);
      if (choices.size() < 2)
        engine::Log::Errorf("load error: {}: the exam needs 2 buttons, found {}", ChoicesParent->Path(),
                            choices.size());
    }
  }
  // Init comes after the lists are complete; a cell binds its own references there, so its Awake
  // need not have run yet.
  for (ExamGrid* cell : examGridS) cell->Init();
  for (Choice* choice : choices) choice->Init([this](int id) { ChoseCallBack(id); });
}

void ExamManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool ExamManager::LoadExams(const std::string& path) {
  // Cleared before reading, so a failed load leaves no questions rather than the previous set.
  exams.exams.clear();
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("ExamManager: the question file '" + path + "' is missing; the exam has no questions");
    return false;
  }
  const std::optional<nlohmann::json> parsed = engine::ParseJson(*text, path);
  if (!parsed) {
    engine::Log::Error("ExamManager: the question file '" + path +
                       "' is not JSON; the exam has no questions");
    return false;
  }
  // A field of the wrong type is reported by the reader and keeps its default; the checks below
  // then leave out what cannot be asked.
  TempExams read;
  engine::FromJson(*parsed, read, path);
  for (size_t i = 0; i < read.exams.size(); ++i) {
    const TempExam& q = read.exams[i];
    // answer and iright are 1-based: with two candidates, iright 1 or 2 passes and 3 is left out,
    // since no accepted tap could match it.
    if (q.answer < 1 || q.answer > 4 || q.iword.empty() || q.iright < 1 ||
        q.iright > static_cast<int>(q.iword.size()) || q.id < 0) {
      engine::Log::Warningf("ExamManager: {} question {} (idiom {}) is malformed and left out", path, i,
                            q.id);
      continue;
    }
    exams.exams.push_back(q);
  }
  return true;
}

std::string ExamManager::CurrentWord() const {
  if (!curExam || !Generator::Instance) return {};
  const Word* w = Generator::Instance->GetWord(curExam->id);
  return w ? w->word : std::string();
}

// Used before a new state is set up: a leftover answer coroutine could otherwise draw another
// question or open a result window. startCountDown is left to the caller.
void ExamManager::StopRun() {
  canChoose_ = false;
  wordTask_.Stop();
  choiceTask_.Stop();
  answerTask_.Stop();
  shake_.Kill();
  // A shake killed midway leaves the row off its place, so it is put back.
  if (WordsParent) WordsParent->SetLocalPosition(wordsHome_);
}

void ExamManager::Show() {
  StopRun();
  if (WordsParent) WordsParent->SetActive(false);
  if (ChoicesParent) ChoicesParent->SetActive(false);
  curProgress = 0;
  if (progress) progress->SetFillAmount(0);
  if (progressText) progressText->SetText(Format("{0}/{1}题", 0, GameplayConstants::progressMax));
  if (countDown) {
    countDown->SetText(Format("{0}秒", GameplayConstants::TotalTime));
    countDown->SetColor(countDownColor_);
  }
  startCountDown = false;
}

bool ExamManager::CanAsk(const TempExam& question) const {
  const Word* w = Generator::Instance ? Generator::Instance->GetWord(question.id) : nullptr;
  return w && Characters(w->word).size() == 4;
}

bool ExamManager::HasQuestionToAsk() const {
  for (const TempExam& q : exams.exams)
    if (CanAsk(q)) return true;
  return false;
}

void ExamManager::ShowExam() {
  if (!HasQuestionToAsk()) {
    engine::Log::Error("ExamManager: there is no question to ask; the exam does not start");
    curExam = nullptr;
    return;
  }
  StopRun();
  if (WordsParent) WordsParent->SetActive(true);
  if (ChoicesParent) ChoicesParent->SetActive(true);
  if (EmperorManager::Instance) EmperorManager::Instance->Changer(0);
  examsId.clear();
  for (size_t i = 0; i < exams.exams.size(); ++i) examsId.push_back(static_cast<int>(i));
  RandomExam();
  timeRemaining = static_cast<float>(GameplayConstants::TotalTime);
  startCountDown = true;
}

void ExamManager::RandomExam() {
  curExam = nullptr;
  // Checked first, so that the refill below always holds a question that can be asked and the draw
  // ends within two passes over the set.
  if (!HasQuestionToAsk()) {
    engine::Log::Error("ExamManager: there is no question to ask");
    canChoose_ = false;
    return;
  }
  while (!curExam) {
    if (examsId.empty()) {
      // More right answers and revives than questions: the run goes on with the whole set again.
      engine::Log::Warning("ExamManager: every question of the set was asked in this run; starting over");
      for (size_t i = 0; i < exams.exams.size(); ++i) examsId.push_back(static_cast<int>(i));
    }
    // pick is a place in the pool, whose entry is a place in exams.exams: from {0, 2, 5} pick 1
    // asks question 2 and leaves {0, 5}. The entry goes before the check, so a question that
    // cannot be asked is not drawn again until a refill.
    const int pick = engine::Random::Range(0, static_cast<int>(examsId.size()));
    const TempExam& q = exams.exams[static_cast<size_t>(examsId[static_cast<size_t>(pick)])];
    examsId.erase(examsId.begin() + pick);
    if (!CanAsk(q)) {
      engine::Log::Warningf("ExamManager: question for idiom {} has no four-character idiom; skipped", q.id);
      continue;
    }
    // Points into exams.exams, so it holds only while that vector is unchanged.
    curExam = &q;
  }
  ShowWord();
  ShowChoice();
  canChoose_ = true;
}

void ExamManager::ShowWord() {
  if (!curExam) return;
  wordTask_.Stop();
  for (ExamGrid* cell : examGridS) {
    // A grow tween still running on the cell would overwrite the zero scale.
    engine::DOTween::Kill(cell->node());
    cell->node()->SetLocalScale({0, 0, 0});
    cell->Rest();
  }
  const std::vector<std::string> chars = Characters(CurrentWord());
  curSelect = nullptr;
  for (size_t i = 0; i < examGridS.size() && i < chars.size(); ++i) {
    examGridS[i]->OnFill(chars[i]);
    // answer is 1-based: 3 blanks the cell at index 2. The cell is filled first and then blanked,
    // and curSelect keeps it for the chosen character.
    if (static_cast<int>(i) == curExam->answer - 1) {
      curSelect = examGridS[i];
      curSelect->OnBlank();
    }
  }
  wordTask_ = StartCoroutine(SyncShowWord());
}

engine::Task ExamManager::SyncShowWord() {
  for (ExamGrid* cell : examGridS) {
    co_await engine::WaitForSeconds(waitShow);
    engine::DOScale(cell->node(), 1.f, kGrowDuration).SetLink(cell);
  }
}

void ExamManager::ShowChoice() {
  if (!curExam) return;
  choiceTask_.Stop();
  for (Choice* choice : choices) {
    engine::DOTween::Kill(choice->node());
    choice->node()->SetLocalScale({0, 0, 0});
    choice->Rest();
  }
  // About half the time the first two buttons trade places. Candidates stay with their buttons, so
  // iright still names the right one wherever it stands.
  if (choices.size() >= 2 && engine::Random::value() > 0.5f) {
    const engine::Vec3 first = choices[0]->node()->localPosition();
    choices[0]->node()->SetLocalPosition(choices[1]->node()->localPosition());
    choices[1]->node()->SetLocalPosition(first);
  }
  for (size_t i = 0; i < choices.size(); ++i)
    choices[i]->OnFill(i < curExam->iword.size() ? curExam->iword[i] : std::string());
  choiceTask_ = StartCoroutine(SyncShowChoice());
}

engine::Task ExamManager::SyncShowChoice() {
  for (Choice* choice : choices) {
    co_await engine::WaitForSeconds(waitShow);
    engine::DOScale(choice->node(), 1.f, kGrowDuration).SetLink(choice);
  }
}

void ExamManager::ChoseCallBack(int id) {
  if (!canChoose_ || !curExam || !startCountDown) return;
  if (id < 1 || id > static_cast<int>(curExam->iword.size())) {
    engine::Log::Warningf("ExamManager: candidate {} is not one of the question's {}", id,
                          curExam->iword.size());
    return;
  }
  canChoose_ = false;
  for (Choice* choice : choices) engine::DOScale(choice->node(), 0.f, kShrinkDuration).SetLink(choice);
  // The chosen character fills the blank whether right or wrong, so the row shows the answer being
  // judged; id was range-checked above.
  if (curSelect) curSelect->OnFill(curExam->iword[static_cast<size_t>(id - 1)]);
  answerTask_.Stop();
  answerTask_ = StartCoroutine(id == curExam->iright ? SyncShowSuccess() : SyncShowFail());
}

engine::Task ExamManager::SyncShowSuccess() {
  for (ExamGrid* cell : examGridS) {
    co_await engine::WaitForSeconds(waitShow);
    cell->SuccessAnimation();
  }
  // The last pulse takes 0.2 s (two loops of 0.1 s) and should end before the cells start to sink.
  co_await engine::WaitForSeconds(0.2f);
  for (ExamGrid* cell : examGridS) {
    co_await engine::WaitForSeconds(waitShow);
    cell->MoveAnimation();
  }
  // Lets the last cell finish its 0.3 s fade, since RandomExam resets the cells at once.
  co_await engine::WaitForSeconds(0.3f);
  // A run that failed meanwhile (the countdown ran out) asks nothing more.
  if (!startCountDown) co_return;
  if (CheckProgress()) RandomExam();
}

void ExamManager::Pulse(engine::Node* node) {
  if (!node) return;
  boxPulse_.Kill();
  // Starting from scale 1 matters: a pulse cut off at 1.1 would otherwise make the next one return
  // to 1.1.
  node->SetLocalScale({1, 1, 1});
  boxPulse_ = engine::DOScale(node, kBoxPulseScale, 0.1f)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(2, engine::LoopType::Yoyo)
                  .SetLink(node);
}

bool ExamManager::CheckProgress() {
  Pulse(Box);
  curProgress += 1;
  // curProgress is a float, so the division keeps fractions: 7 of 21 answers give a third of the
  // bar, and 21 give exactly 1, which wins.
  const float bar = curProgress / static_cast<float>(GameplayConstants::progressMax);
  if (progress) progress->SetFillAmount(bar);
  if (progressText) progressText->SetText(Format("{0}/{1}题", curProgress, GameplayConstants::progressMax));
  if (EmperorManager::Instance) EmperorManager::Instance->Changer(static_cast<int>(curProgress));
  if (bar >= 1.f) {
    ExamWin();
    return false;
  }
  return true;
}

void ExamManager::ExamWin() {
  startCountDown = false;
  canChoose_ = false;
  TipsWindowData.type = TipsType::ExamWin;
  if (UIManager::Instance)
    UIManager::Instance->ShowWindow(WindowType::TipsWindow, &TipsWindowData);
  else
    engine::Log::Error("ExamManager: the exam is won but there is no window manager to say so");
}

engine::Task ExamManager::SyncShowFail() {
  PuzzleNeeds::Get().PlaySound("false");
  for (ExamGrid* cell : examGridS) cell->SetState(ExamState::Fail);
  co_await engine::WaitForSeconds(waitShow);
  if (WordsParent) {
    shake_.Kill();
    WordsParent->SetLocalPosition(wordsHome_);
    // An even number of Yoyo loops ends back at home: six legs of 0.1 s go out and back three
    // times.
    shake_ = engine::DOLocalMoveX(WordsParent, wordsHome_.x + kShakeDistance, 0.1f)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(kShakeLoops, engine::LoopType::Yoyo)
                 .SetLink(WordsParent);
  }
  co_await engine::WaitForSeconds(0.5f);
  // Already failed by the countdown while the row shook: one result window is enough.
  if (startCountDown) ExamFail();
}

// Reached from a wrong answer or from Update. Clearing startCountDown stops the ticks and tells a
// waiting answer coroutine to go no further, so one failure opens one window.
void ExamManager::ExamFail() {
  startCountDown = false;
  canChoose_ = false;
  TipsWindowData.type = TipsType::ExamFail;
  TipsWindowData.content = CurrentWord();
  TipsWindowData.expl.clear();
  if (curExam && Generator::Instance) {
    const auto& entries = Generator::Instance->idioms.idioms;
    // The idiom id is an index into the dictionary; one outside it leaves the explanation empty.
    if (curExam->id >= 0 && curExam->id < static_cast<int>(entries.size()))
      TipsWindowData.expl = entries[static_cast<size_t>(curExam->id)].expl;
  }
  if (UIManager::Instance)
    UIManager::Instance->ShowWindow(WindowType::TipsWindow, &TipsWindowData);
  else
    engine::Log::Error("ExamManager: the exam failed but there is no window manager to say so");
}

void ExamManager::ShowTime() {
  if (!countDown) return;
  countDown->SetText(Format("{0}秒", timeRemaining));
  // Set on every call, so time added by AddTime turns the red text back once more than 10 s are
  // left.
  countDown->SetColor(timeRemaining <= kRedSeconds ? kRed : countDownColor_);
}

void ExamManager::Update() {
  if (!startCountDown) return;
  const double now = engine::Time::time();
  // times is the game time of the next tick. A tick at 12.3 s sets it to 13.3, and frames before
  // that return here.
  if (now < times) return;
  times = now + 1.0;
  timeRemaining -= 1.f;
  ShowTime();
  // Steps of 1 make 0.5 a tolerant test for zero: at 1 the run goes on, at 0 it fails.
  if (timeRemaining <= 0.5f) ExamFail();
}

void ExamManager::AddTime() {
  timeRemaining += static_cast<float>(GameplayConstants::AddTime);
  if (timeRemaining >= static_cast<float>(GameplayConstants::TotalTime))
    timeRemaining = static_cast<float>(GameplayConstants::TotalTime);
  ShowTime();
}

void ExamManager::Revive() {
  // Cancels an answer coroutine that may still be waiting; once startCountDown is true again it
  // would pass its test and go on. No time is added here: after a countdown failure timeRemaining
  // is 0, so without AddTime first the next tick fails the run again.
  StopRun();
  startCountDown = true;
  RandomExam();
}
