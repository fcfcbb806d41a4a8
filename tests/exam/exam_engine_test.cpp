// The exam engine: questions, judging, timings, the countdown and the question pool.
#include <set>

#include "exam_fixture.hpp"

namespace exam_test {
namespace {

using ExamEngine = ExamFixture;

TEST_F(ExamEngine, TwentyOneRightAnswersWinAndStopTheClock) {
  Build();
  EXPECT_FALSE(exam->WordsParent->activeSelf());
  EXPECT_EQ(Label(exam->progressText), "0/21题");
  EXPECT_EQ(Label(exam->countDown), "260秒");
  Start();
  // The first tick comes in the run's first frame.
  EXPECT_EQ(Label(exam->countDown), "259秒");
  EXPECT_TRUE(exam->WordsParent->activeSelf());
  EXPECT_EQ(EmperorManager::Instance->current(), 0);

  for (int k = 1; k <= 21; ++k) {
    Answer(true);
    ASSERT_TRUE(RunUntil([&] { return exam->curProgress >= k; }, 2.f)) << "answer " << k;
    EXPECT_EQ(Label(exam->progressText), std::to_string(k) + "/21题");
    EXPECT_EQ(EmperorManager::Instance->current(), k % 7);
    if (k < 21) {
      EXPECT_FALSE(TipsShown());
    }
  }
  EXPECT_FLOAT_EQ(exam->progress->fillAmount(), 1.f);
  EXPECT_FALSE(exam->startCountDown);
  Run(0.6f);
  ASSERT_TRUE(TipsShown());
  EXPECT_EQ(Tips()->curType, TipsType::ExamWin);
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"ExamWin"});
  EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 21u);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ture"), 21 * 4);

  // After the win the countdown no longer moves; leaving the result shows the entry state.
  const std::string left = Label(exam->countDown);
  Run(3.f);
  EXPECT_EQ(Label(exam->countDown), left);
  Tap(Tips()->CloseBtn);
  EXPECT_EQ(Label(exam->countDown), "260秒");
  EXPECT_EQ(Label(exam->progressText), "0/21题");
  EXPECT_TRUE(screen->StartExam->node()->activeSelf());
  EXPECT_FALSE(exam->ChoicesParent->activeSelf());
}

TEST_F(ExamEngine, ARightAnswerFollowsItsTimings) {
  Build();
  Start();
  ASSERT_TRUE(RunUntil([] { return ExamAutoplay::Ready(); }));
  // The question: the blank is cell `answer`, the other cells show the idiom's characters.
  const ExamManager::TempExam question = *exam->curExam;
  const std::string idiom = exam->CurrentWord();
  ASSERT_EQ(exam->curSelect, exam->examGridS[static_cast<size_t>(question.answer - 1)]);
  EXPECT_EQ(exam->curSelect->state, ExamState::Selection);
  EXPECT_EQ(exam->curSelect->text(), "");
  std::string shown;
  for (ExamGrid* cell : exam->examGridS) shown += cell->text();
  EXPECT_EQ(shown.size(), idiom.size() - 3);

  ASSERT_TRUE(ExamAutoplay::Answer(true));
  world->Step(kFrame);  // the tap lands
  const double tap = world->time();
  shown.clear();
  for (ExamGrid* cell : exam->examGridS) shown += cell->text();
  EXPECT_EQ(shown, idiom);
  // A second tap while the answer is judged is ignored.
  exam->ChoseCallBack(question.iright == 1 ? 2 : 1);
  EXPECT_EQ(exam->curSelect->text(), question.iword[static_cast<size_t>(question.iright - 1)]);

  auto at = [&](double t) { Run(static_cast<float>(tap + t - world->time())); };
  at(0.05);
  EXPECT_TRUE(sounds.empty());
  at(0.15);
  EXPECT_EQ(sounds.size(), 1u);
  at(0.45);
  EXPECT_EQ(sounds.size(), 4u);
  EXPECT_EQ(exam->examGridS[0]->state, ExamState::Success);
  at(0.75);  // the first cell sinks and fades
  EXPECT_LT(exam->examGridS[0]->CanvasGroup->alpha(), 1.f);
  EXPECT_FLOAT_EQ(exam->examGridS[3]->CanvasGroup->alpha(), 1.f);
  at(1.25);
  EXPECT_EQ(exam->curProgress, 0.f);
  EXPECT_NEAR(exam->examGridS[0]->node()->localPosition().y, exam->examGridS[0]->movePos.y, 0.01);
  at(1.35);
  EXPECT_EQ(exam->curProgress, 1.f);
  EXPECT_EQ(Label(exam->progressText), "1/21题");
  // The next question is up, its cells at home and opaque again.
  EXPECT_NE(exam->curExam->id, question.id);
  EXPECT_FLOAT_EQ(exam->examGridS[0]->CanvasGroup->alpha(), 1.f);
}

TEST_F(ExamEngine, AWrongAnswerFailsWithTheIdiomAndItsExplanation) {
  Build();
  Start();
  for (int k = 0; k < 3; ++k) {
    Answer(true);
    ASSERT_TRUE(RunUntil([&] { return exam->curProgress >= k + 1; }, 2.f));
  }
  ASSERT_TRUE(RunUntil([] { return ExamAutoplay::Ready(); }));
  const ExamManager::TempExam question = *exam->curExam;
  const std::string idiom = exam->CurrentWord();
  const int wrong = ExamAutoplay::Pick(false);
  ASSERT_TRUE(ExamAutoplay::Answer(false));
  world->Step(kFrame);
  const double tap = world->time();
  // The tapped button's own candidate goes into the blank, whichever side the button stands on.
  EXPECT_EQ(exam->curSelect->text(), question.iword[static_cast<size_t>(wrong - 1)]);
  for (ExamGrid* cell : exam->examGridS) EXPECT_EQ(cell->state, ExamState::Fail);
  EXPECT_EQ(sounds.back(), "false");
  const float home = exam->WordsParent->localPosition().x;
  Run(0.15f);
  EXPECT_GT(exam->WordsParent->localPosition().x, home);  // the row shakes
  Run(static_cast<float>(tap + 0.55 - world->time()));
  EXPECT_FALSE(TipsShown());
  Run(0.1f);
  ASSERT_TRUE(TipsShown());
  Run(0.15f);  // the shake ends where it started
  EXPECT_NEAR(exam->WordsParent->localPosition().x, home, 0.01);
  EXPECT_EQ(Tips()->curType, TipsType::ExamFail);
  EXPECT_EQ(exam->TipsWindowData.content, idiom);
  EXPECT_EQ(Label(exam->progressText), "3/21题");
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"ExamFail"});
  const std::string expl = Generator::Instance->idioms.idioms[static_cast<size_t>(question.id)].expl;
  EXPECT_EQ(Label(Tips()->Expl), "解释：" + expl);
  std::string shown;
  for (engine::Text* w : Tips()->words) shown += Label(w);
  EXPECT_EQ(shown, idiom);
  EXPECT_FALSE(exam->startCountDown);
}

TEST_F(ExamEngine, TheCountdownReachingZeroFailsAndTurnsRedFirst) {
  Build();
  Start();
  ASSERT_TRUE(RunUntil([] { return ExamAutoplay::Ready(); }));
  Run(248.5f);  // 249 ticks: 11 s left
  EXPECT_EQ(Label(exam->countDown), "11秒");
  EXPECT_NE(exam->countDown->color(), engine::Color::Hex("#B22222"));
  Run(1.f);
  EXPECT_EQ(Label(exam->countDown), "10秒");
  EXPECT_EQ(exam->countDown->color(), engine::Color::Hex("#B22222"));
  const std::string idiom = exam->CurrentWord();
  Run(9.f);
  EXPECT_EQ(Label(exam->countDown), "1秒");
  EXPECT_FALSE(TipsShown());
  Run(1.f);
  EXPECT_EQ(Label(exam->countDown), "0秒");
  EXPECT_FALSE(exam->startCountDown);
  Run(0.5f);
  ASSERT_TRUE(TipsShown());
  EXPECT_EQ(Tips()->curType, TipsType::ExamFail);
  EXPECT_EQ(exam->TipsWindowData.content, idiom);
  // The buttons no longer take an answer.
  EXPECT_FALSE(ExamAutoplay::Ready());
}

TEST_F(ExamEngine, NoQuestionRepeatsWithinARunRevivesIncluded) {
  Build();
  Start();
  for (int round = 0; round < 4; ++round) {
    for (int k = 0; k < 5; ++k) {
      Answer(true);
      ASSERT_TRUE(RunUntil([] { return ExamAutoplay::Ready(); }, 3.f));
    }
    Answer(false);
    ASSERT_TRUE(RunUntil([&] { return TipsShown(); }, 2.f));
    Tap(Tips()->Revive);
  }
  ASSERT_EQ(asked.size(), 24u);
  EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), asked.size());
  EXPECT_EQ(exam->examsId.size(), exam->exams.exams.size() - 25);
  // A new run starts from the full set again.
  exam->ShowExam();
  EXPECT_EQ(exam->examsId.size(), exam->exams.exams.size() - 1);
}

TEST_F(ExamEngine, AddedTimeIsCappedAtTheTotal) {
  Build();
  struct Case {
    float before, after;
  } cases[] = {{250, 260}, {230, 260}, {229, 259}, {100, 130}, {0, 30}, {260, 260}};
  for (const Case& c : cases) {
    exam->timeRemaining = c.before;
    exam->AddTime();
    EXPECT_EQ(exam->timeRemaining, c.after) << c.before;
  }
  EXPECT_EQ(Label(exam->countDown), "260秒");
}

TEST_F(ExamEngine, BadQuestionsAreLeftOutAndAMissingFileAsksNothing) {
  WriteResource("examsNew.json", R"({"exams": [
    {"answer": 1, "id": 0, "iword": ["一", "二"], "iright": 1},
    {"answer": 5, "id": 1, "iword": ["心", "二"], "iright": 1},
    {"answer": 2, "id": 2, "iword": ["帆"], "iright": 2},
    {"answer": 2, "id": 9999, "iword": ["帆", "二"], "iright": 1},
    {"answer": "x", "id": 3, "iword": ["和", "二"], "iright": 1}
  ]})");
  Build();
  // The malformed entries are reported; the unknown idiom is found out when it is drawn.
  EXPECT_EQ(exam->exams.exams.size(), 3u);
  EXPECT_GE(CountLogs(engine::LogType::Warning, "malformed and left out"), 2);
  Start();
  ASSERT_NE(exam->curExam, nullptr);
  EXPECT_NE(exam->curExam->id, 9999);

  ASSERT_TRUE(exam->LoadExams("no_such_file") == false);
  EXPECT_TRUE(exam->exams.exams.empty());
  exam->ShowExam();  // nothing to ask: logged, no crash
  EXPECT_EQ(exam->curExam, nullptr);
  EXPECT_GE(CountLogs(engine::LogType::Error, "no question to ask"), 1);
}

}  // namespace
}  // namespace exam_test

namespace exam_test {
namespace {

// The question file and dictionary the content tool ships: every question is kept, its right candidate
// is the blanked character, and a run on them plays to a win.
TEST_F(ExamEngine, TheShippedQuestionsPlayToAWin) {
  const fs::path built = fs::path(IDIOM_BINARY_DIR) / "resources";
  if (!fs::exists(built / "examsNew.json") || !fs::exists(built / "idioms.json"))
    GTEST_SKIP() << "the content tool has not written " << built << " yet";
  fs::copy_file(built / "examsNew.json", root_ / "examsNew.json", fs::copy_options::overwrite_existing);
  fs::copy_file(built / "idioms.json", root_ / "idioms.json", fs::copy_options::overwrite_existing);
  Build();
  ASSERT_GT(exam->exams.exams.size(), 100u);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "ExamManager"), 0);
  for (const auto& q : exam->exams.exams) {
    const Word* w = Generator::Instance->GetWord(q.id);
    ASSERT_NE(w, nullptr) << q.id;
    // The blanked character is the right candidate.
    std::vector<std::string> chars;
    for (size_t i = 0; i < w->word.size();) {
      const auto c = static_cast<unsigned char>(w->word[i]);
      const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      chars.push_back(w->word.substr(i, n));
      i += n;
    }
    ASSERT_EQ(chars.size(), 4u) << w->word;
    EXPECT_EQ(chars[static_cast<size_t>(q.answer - 1)], q.iword[static_cast<size_t>(q.iright - 1)])
        << w->word;
  }
  Start();
  for (int k = 0; k < 21; ++k) Answer(true);
  ASSERT_TRUE(RunUntil([&] { return TipsShown(); }, 3.f));
  EXPECT_EQ(Tips()->curType, TipsType::ExamWin);
}

}  // namespace
}  // namespace exam_test

namespace exam_test {
namespace {

// When no question names an idiom of the dictionary (the ids do not fit it, or there is no dictionary)
// there is nothing to ask: the start button refuses with a toast and spends no attempt, and drawing a
// question gives up at once instead of refilling the pool for ever.
TEST_F(ExamEngine, WithoutAQuestionToAskTheStartRefusesInsteadOfHanging) {
  WriteResource("examsNew.json", R"({"exams": [
    {"answer": 1, "id": 9000, "iword": ["一", "二"], "iright": 1},
    {"answer": 2, "id": 9001, "iword": ["心", "二"], "iright": 1}
  ]})");
  Build();
  ASSERT_EQ(exam->exams.exams.size(), 2u);
  Tap(screen->StartExam);
  EXPECT_EQ(tips, std::vector<std::string>{ExamScene::kNoQuestionTips});
  EXPECT_FALSE(exam->startCountDown);
  EXPECT_TRUE(screen->StartExam->node()->activeSelf());
  EXPECT_EQ(main->examCount, 3);
  EXPECT_FALSE(store.HasKey(ExamScene::kExamFirstTimeKey));
  EXPECT_EQ(CountLogs(engine::LogType::Error, "no exam question can be asked"), 1);

  exam->ShowExam();
  EXPECT_EQ(exam->curExam, nullptr);
  EXPECT_FALSE(exam->startCountDown);
  exam->RandomExam();
  EXPECT_EQ(exam->curExam, nullptr);

  // The shipped questions but no dictionary: the same refusal.
  fs::copy_file(fs::path(IDIOM_SOURCE_DIR) / "tests/fixtures/exam/examsNew.json", root_ / "examsNew.json",
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(exam->LoadExams());
  ASSERT_TRUE(exam->HasQuestionToAsk());
  ASSERT_FALSE(Generator::Instance->LoadDictionary("no_such_dictionary"));
  Tap(screen->StartExam);
  EXPECT_EQ(tips.size(), 2u);
  EXPECT_EQ(main->examCount, 3);
}

}  // namespace
}  // namespace exam_test
