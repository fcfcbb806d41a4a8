// The exam's entry screen, its daily attempts, and the tips window with its panels and close paths.
#include "ads/puzzle_ad_manager.hpp"
#include "exam/daily_reset.hpp"
#include "exam/exam_btn.hpp"
#include "exam_fixture.hpp"

namespace exam_test {
namespace {

using ExamEntry = ExamFixture;
using engine::LocalDateTime;

TEST(DailyResetTest, ANewDayBeginsOnALaterDayOfTheMonthOrAfter24Hours) {
  struct Case {
    LocalDateTime stored, now;
    bool newDay;
  } cases[] = {
      {{2026, 3, 14, 9, 0}, {2026, 3, 14, 23, 59}, false},
      {{2026, 3, 14, 23, 0}, {2026, 3, 15, 0, 1}, true},
      {{2026, 1, 31, 10, 0}, {2026, 2, 1, 9, 0}, false},  // across the month's end: 24 hours needed
      {{2026, 1, 31, 10, 0}, {2026, 2, 1, 10, 0}, true},
      {{2026, 1, 31, 10, 0}, {2026, 2, 1, 9, 59, 59}, false},
      {{2026, 1, 15, 10, 0}, {2026, 2, 10, 8, 0}, true},  // an earlier day number, weeks later
  };
  for (const Case& c : cases)
    EXPECT_EQ(DailyReset::IsNewDay(c.stored, c.now), c.newDay)
        << c.stored.ToString() << " → " << c.now.ToString();
}

TEST_F(ExamEntry, OnlyTheFirstAttemptOfAnAllotmentIsDatedAndTheCountIsStored) {
  Build();
  // A first-ever entry keeps the attempts the game root loaded.
  EXPECT_EQ(main->examCount, 3);
  EXPECT_FALSE(store.HasKey(ExamScene::kExamFirstTimeKey));
  EXPECT_EQ(Label(screen->ExamCountText), "今天还有<color=#E6FF17>3</color>次机会");

  Start();
  EXPECT_FALSE(screen->StartExam->node()->activeSelf());
  EXPECT_EQ(store.GetInt(Main::kExamCountKey), 2);
  const std::string first = store.GetString(ExamScene::kExamFirstTimeKey);
  EXPECT_EQ(first, kStart.ToString());
  for (int left = 1; left >= 0; --left) {
    engine::Clock::Get().Advance(600);
    screen->Show();
    EXPECT_EQ(main->examCount, left + 1);
    Start();
    EXPECT_EQ(store.GetInt(Main::kExamCountKey), left);
    EXPECT_EQ(store.GetString(ExamScene::kExamFirstTimeKey), first);
  }
  screen->Show();
  EXPECT_EQ(Label(screen->ExamCountText), "今天还有<color=#E6FF17>0</color>次机会");
  // No attempt left: the toast, and nothing changes.
  Tap(screen->StartExam);
  EXPECT_EQ(tips, std::vector<std::string>{"今日殿试次数已用尽"});
  EXPECT_FALSE(exam->startCountDown);
  EXPECT_TRUE(screen->StartExam->node()->activeSelf());
  EXPECT_EQ(store.GetInt(Main::kExamCountKey), 0);
}

TEST_F(ExamEntry, TheAllotmentComesBackOnlyOnANewDay) {
  struct Case {
    LocalDateTime entry;
    int expected;
  } cases[] = {{{2026, 2, 1, 9, 0}, 1}, {{2026, 2, 1, 10, 0}, 3}, {{2026, 2, 3, 8, 0}, 3}};
  Build(false);
  for (const Case& c : cases) {
    store.SetString(ExamScene::kExamFirstTimeKey, LocalDateTime(2026, 1, 31, 10, 0).ToString());
    store.SetInt(Main::kExamCountKey, 1);
    main->examCount = 1;
    engine::Clock::Get().SetFixed(c.entry);
    screen->Show();
    EXPECT_EQ(main->examCount, c.expected) << c.entry.ToString();
    EXPECT_EQ(store.GetInt(Main::kExamCountKey), c.expected);
  }
}

TEST_F(ExamEntry, TheRewardPreviewOpensOnceADay) {
  Build(false);
  screen->Show();
  world->Step(kFrame);
  ASSERT_TRUE(TipsShown());
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"RewardPreview"});
  EXPECT_EQ(store.GetString(ExamScene::kRewardPreviewKey), kStart.ToString());
  Tap(Tips()->RewardPreviewBtn);
  Run(0.3f);
  EXPECT_FALSE(TipsShown());
  EXPECT_TRUE(ShownPanels().empty());

  engine::Clock::Get().Advance(3600 * 10);  // 19:00, the same day
  screen->Show();
  Run(0.3f);
  EXPECT_FALSE(TipsShown());
  engine::Clock::Get().Advance(3600 * 6);  // 01:00 the next day
  screen->Show();
  Run(0.3f);
  EXPECT_TRUE(TipsShown());
}

TEST_F(ExamEntry, AQuickReviveAddsTimeAndASlowOneResumesWithWhatWasLeft) {
  struct Case {
    float pressedAfter;
    float left, expected;
    int videos;
  } cases[] = {{4.f, 100.f, 130.f, 1}, {6.f, 100.f, 100.f, 1}, {4.f, 250.f, 260.f, 1}};
  Build();
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressedAfter);
    videos.clear();
    Answer(false);
    ASSERT_TRUE(RunUntil([&] { return TipsShown(); }, 2.f));
    exam->timeRemaining = c.left;
    Run(c.pressedAfter);
    Tap(Tips()->Revive);
    EXPECT_EQ(videos, std::vector<std::string>{"ExamFail_Revive"});
    // The resumed countdown ticks at once, in the frame of the revive.
    EXPECT_EQ(exam->timeRemaining, c.expected - 1);
    EXPECT_TRUE(exam->startCountDown);
    Run(0.3f);
    EXPECT_FALSE(TipsShown());
    // The exam goes on: the start button stays hidden, the progress is kept.
    EXPECT_FALSE(screen->StartExam->node()->activeSelf());
  }
  // Without a video nothing is granted and the window stays.
  Answer(false);
  ASSERT_TRUE(RunUntil([&] { return TipsShown(); }, 2.f));
  videoReady = false;
  const float left = exam->timeRemaining;
  Tap(Tips()->Revive);
  Run(0.5f);
  EXPECT_TRUE(TipsShown());
  EXPECT_FALSE(exam->startCountDown);
  EXPECT_EQ(exam->timeRemaining, left);
}

TEST_F(ExamEntry, AReviveAfterATimeoutWithoutAddedTimeFailsAtTheNextTick) {
  Build();
  Start();
  Run(260.f);
  ASSERT_TRUE(TipsShown());
  Run(6.f);
  const int asked = static_cast<int>(exam->examsId.size());
  Tap(Tips()->Revive);
  // A new question was drawn, and the resumed countdown's first tick fails the run again.
  EXPECT_EQ(static_cast<int>(exam->examsId.size()), asked - 1);
  EXPECT_FALSE(exam->startCountDown);
  EXPECT_EQ(exam->timeRemaining, -1.f);
  Run(0.5f);
  EXPECT_TRUE(TipsShown());
  EXPECT_EQ(Tips()->curType, TipsType::ExamFail);
}

TEST_F(ExamEntry, TheWinPaysOnceOrTwiceAndReturnsToTheEntryState) {
  struct Case {
    bool twice;
    int lives, coins, hints;
  } cases[] = {{false, 2, 500, 1}, {true, 4, 1000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twice);
    Reassemble();
    store.DeleteAll();
    tips.clear();
    Build();
    store.SetInt(LivesSystem::kLivesKey, 1);
    const int coinsBefore = coins->GetCoins();
    const int hintsBefore = store.GetInt(GameplayConstants::TipsKey);
    Start();
    for (int k = 0; k < 21; ++k) Answer(true);
    ASSERT_TRUE(RunUntil([&] { return TipsShown(); }, 3.f));
    Tap(c.twice ? Tips()->DoubleCollectBtn : Tips()->CollectBtn);
    EXPECT_EQ(lives->GetLives(), 1 + c.lives);
    EXPECT_EQ(coins->GetCoins(), coinsBefore + c.coins);
    EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), hintsBefore + c.hints);
    EXPECT_EQ(tips, std::vector<std::string>{"领取成功"});
    EXPECT_TRUE(videos.empty());
    Run(0.3f);
    EXPECT_FALSE(TipsShown());
    EXPECT_TRUE(screen->StartExam->node()->activeSelf());
    EXPECT_EQ(Label(exam->progressText), "0/21题");
  }
  // Lives stop at the cap.
  store.SetInt(LivesSystem::kLivesKey, GameplayConstants::MaxLives - 1);
  Tips()->ExamReward(2);
  EXPECT_EQ(lives->GetLives(), GameplayConstants::MaxLives);
}

TEST_F(ExamEntry, FiveOnlineBoxesADay) {
  Build();
  main->OnlineRewardCount = GameplayConstants::OnlineRewardCount;
  TipsWindowData record;
  record.type = TipsType::OnlineReward;
  windows->ShowWindow(WindowType::TipsWindow, &record);
  Run(0.6f);
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"OnlineReward"});
  EXPECT_EQ(Label(Tips()->OnlineRewardCount), "今日剩余领取次数：5");
  const int coinsBefore = coins->GetCoins();
  for (int box = 1; box <= 5; ++box) {
    engine::Clock::Get().Advance(60);
    Tap(Tips()->OnlineRewardConfirmBtn);
    EXPECT_EQ(main->OnlineRewardCount, 5 - box);
    EXPECT_EQ(store.GetInt(TipsWindow::kOnlineCountKey), 5 - box);
    EXPECT_EQ(Label(Tips()->OnlineRewardCount), "今日剩余领取次数：" + std::to_string(5 - box));
  }
  EXPECT_EQ(store.GetString(TipsWindow::kOnlineFirstTimeKey), kStart.AddSeconds(60).ToString());
  EXPECT_EQ(coins->GetCoins(), coinsBefore + 2500);
  EXPECT_EQ(tips.back(), "恭喜你获得 元宝x500");
  EXPECT_EQ(videos.size(), 5u);
  Tap(Tips()->OnlineRewardConfirmBtn);
  EXPECT_EQ(tips.back(), "今日宝箱次数已用尽");
  EXPECT_EQ(videos.size(), 5u);
  EXPECT_TRUE(TipsShown());
  // The close button only hides it; the exam screen is not touched.
  screen->StartExam->node()->SetActive(false);
  Tap(Tips()->CloseBtn);
  Run(0.3f);
  EXPECT_FALSE(TipsShown());
  EXPECT_FALSE(screen->StartExam->node()->activeSelf());
}

TEST_F(ExamEntry, WithoutAVideoTheBoxGivesNothing) {
  Build();
  stage.forwardVideos = true;  // the game's requester, with no ad source: no video is ready
  PuzzleADManager::Instance()->networkReachable = [] { return true; };
  main->OnlineRewardCount = 5;
  TipsWindowData record;
  record.type = TipsType::OnlineReward;
  windows->ShowWindow(WindowType::TipsWindow, &record);
  Run(0.6f);
  const int coinsBefore = coins->GetCoins();
  Tap(Tips()->OnlineRewardConfirmBtn);
  EXPECT_EQ(tips, std::vector<std::string>{PuzzleADManager::kNotReadyTips});
  EXPECT_EQ(main->OnlineRewardCount, 5);
  EXPECT_EQ(coins->GetCoins(), coinsBefore);
  EXPECT_FALSE(store.HasKey(TipsWindow::kOnlineCountKey));
}

TEST_F(ExamEntry, ScreenButtonsAndTheExitConfirmation) {
  Build();
  // The home button leaves at once while no exam flag is set.
  Tap(screen->Home);
  EXPECT_EQ(scenes, std::vector<std::string>{"close"});
  // With the flag the exit is confirmed first: cancel stays, confirm leaves.
  GameplayConstants::IsExam = true;
  Tap(screen->Home);
  Run(0.6f);
  EXPECT_EQ(ShownPanels(), std::vector<std::string>{"ExitExam"});
  EXPECT_FALSE(Tips()->CloseBtn->node()->activeSelf());
  Tap(Tips()->CancelBtn);
  Run(0.3f);
  EXPECT_FALSE(TipsShown());
  EXPECT_EQ(scenes.size(), 1u);
  Tap(screen->Home);
  Run(0.6f);
  Tap(Tips()->ConfirmBtn);
  EXPECT_EQ(scenes, (std::vector<std::string>{"close", "close"}));
  Run(0.3f);
  EXPECT_FALSE(TipsShown());
  EXPECT_TRUE(ShownPanels().empty());
  // Other panels keep their close button.
  TipsWindowData preview;
  preview.type = TipsType::RewardPreview;
  windows->ShowWindow(WindowType::TipsWindow, &preview);
  EXPECT_TRUE(Tips()->CloseBtn->node()->activeSelf());

  // The entry button of the main screen opens the exam screen.
  engine::Node* entry = canvas->CreateChild("ExamEntry");
  entry->SetSizeDelta({200, 200});
  entry->AddComponent<engine::Image>();
  entry->AddComponent<engine::Button>();
  entry->AddComponent<ExamBtn>();
  world->Step(kFrame);
  ASSERT_TRUE(world->TapNode(entry));
  world->Step(kFrame);
  EXPECT_EQ(scenes.back(), "open");
}

TEST_F(ExamEntry, AnInactivePanelIsSetUpBeforeItFirstOpens) {
  // As the main scene holds it: hidden until the exam is entered, its set-up run when the scene starts.
  auto panel = engine::TemplateLoader::Instantiate("UI/Panels/ExamScene");
  ASSERT_TRUE(panel);
  panel->SetActive(false);
  ExamScene* hidden = panel->GetComponent<ExamScene>();
  Build(false);
  engine::Node* node = canvas->AddChild(std::move(panel));
  hidden->Init();
  EXPECT_EQ(hidden->StartExam->onClick.listenerCount(), 1u);
  node->SetActive(true);
  EXPECT_EQ(ExamScene::Instance, hidden);
  EXPECT_EQ(ExamManager::Instance, node->GetComponent<ExamManager>());
  hidden->Show();
  world->Step(kFrame);
  Tips()->WindowCloseBase();  // the day's reward preview
  Run(0.3f);
  Tap(hidden->StartExam);
  EXPECT_TRUE(ExamManager::Instance->startCountDown);
  EXPECT_EQ(main->examCount, 2);
}

}  // namespace
}  // namespace exam_test
