// The top-bar widgets and the coin balance.
#include "engine/tween/dotween.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

using BarsTest = PlayerFixture;

// StartGame only attaches the widgets. The first Step runs their Start, so the texts can be
// checked only after it.
TEST_F(BarsTest, LivesBarShowsTheCountdownOrFull) {
  StartGame(/*withBars=*/true);
  engine->Step(0.016f);  // the bars start
  EXPECT_EQ(livesText->text(), "20");
  EXPECT_EQ(timeText->text(), "<size=70>已满</size>");

  ASSERT_TRUE(main->LevelLives());
  EXPECT_EQ(livesText->text(), "19");
  EXPECT_EQ(timeText->text(), "05:00");
  // Paying for the level started a 300 s countdown. Taking off 61.5 s leaves 238.5 s, and dropping
  // the half second gives 3 min 58 s.
  Frame(61.5);
  EXPECT_EQ(timeText->text(), "03:58");  // 238.5 s left

  EXPECT_FALSE(lives->AddLife(1));
  EXPECT_EQ(livesText->text(), "20");
  EXPECT_EQ(timeText->text(), "<size=70>已满</size>");
}

TEST_F(BarsTest, LivesBarResumesFromTheCatchUp) {
  store.SetInt(LivesSystem::kLivesKey, 3);
  // With a 300 s period, one life falls due at the stored moment and two more at 300 s and 600 s
  // after it, so 3 becomes 6. The remaining 50 s count towards the next life, leaving 250 s, or
  // 04:10.
  StoreDue(kStart.AddSeconds(-650));
  StartGame(true);
  engine->Step(0.016f);
  EXPECT_EQ(livesText->text(), "6");
  EXPECT_EQ(timeText->text(), "04:10");
  EXPECT_FALSE(livesBarNode->Find("live")->activeSelf()) << "the life icon hides while idle";
}

TEST_F(BarsTest, CountdownTextShowsOnlyMinutesAndSeconds) {
  // The 299.5 s case pins truncation: rounding would show 05:00 half a second early.
  const int64_t s = engine::LocalDateTime::kTicksPerSecond;
  struct Case {
    int64_t ticks;
    const char* text;
  } cases[] = {
      {0, "00:00"},
      {5 * s, "00:05"},
      {300 * s, "05:00"},
      {299 * s + s / 2, "04:59"},
      {59 * 60 * s + 59 * s, "59:59"},
      {3600 * s + 2 * 60 * s + 5 * s, "02:05"},  // 1 h 2 min 5 s: the hour is not shown
      {25 * 3600 * s, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuyLivesBar::CountdownText(TimeSpan(c.ticks)), c.text) << c.ticks;
}

TEST_F(BarsTest, BuyButtonOpensTheShopOnlyWhenNotFull) {
  StartGame(true);
  engine->Step(0.016f);
  // The first frame records "startManagers", so the list is emptied to let the exact comparison
  // see only what the click causes.
  calls.clear();
  livesBar->OnBuyClick();
  EXPECT_EQ(calls, std::vector<std::string>{"tips 体力已满"});
  EXPECT_FALSE(engine::Log::HistoryContains("增加体力"));
  ASSERT_TRUE(main->LevelLives());
  calls.clear();
  livesBar->OnBuyClick();
  EXPECT_EQ(calls, std::vector<std::string>{"window BuyLivesWindow"});
  EXPECT_TRUE(engine::Log::HistoryContains("增加体力"));
}

TEST_F(BarsTest, MoveLiveFliesTheIconThenRunsTheAction) {
  StartGame(true);
  engine->Step(0.016f);
  engine::Node* icon = livesBarNode->Find("live");
  // The icon is put somewhere else first, so the checks after the call prove that MoveLive itself
  // brings it to the bar before the flight.
  icon->SetWorldPosition({0, 0, 0});
  const engine::Vec3 from = livesBarNode->worldPosition();
  const engine::Vec3 button{100, -500, 0};
  int done = 0;
  livesBar->MoveLive(button, [&] {
    EXPECT_FALSE(icon->activeSelf()) << "hidden before the action runs";
    ++done;
  });
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_NEAR(icon->worldPosition().x, from.x, 1e-3);
  EXPECT_NEAR(icon->worldPosition().y, from.y, 1e-3);
  // After 0.5 s the icon must still be between the bar and the button. Six more steps make 1.1 s,
  // by which time it has landed and the action has run exactly once.
  for (int i = 0; i < 5; ++i) engine->Step(0.1f);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(icon->activeSelf());
  EXPECT_GT(icon->worldPosition().y, button.y);
  EXPECT_LT(icon->worldPosition().y, from.y);
  for (int i = 0; i < 6; ++i) engine->Step(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(icon->activeSelf());
  EXPECT_NEAR(icon->worldPosition().x, button.x, 1e-2);
  EXPECT_NEAR(icon->worldPosition().y, button.y, 1e-2);
}

TEST_F(BarsTest, DestroyedBarsStopListening) {
  StartGame(true);
  engine->Step(0.016f);
  // Paying for a level starts the countdown, so the later Frame(2) really produces a tick to
  // report.
  ASSERT_TRUE(main->LevelLives());
  // The parent is the TopBar node, so both widgets go while the systems on the main node live on
  // and keep notifying.
  livesBarNode->parent()->Destroy();
  engine->Step(0.016f);
  // Under the sanitizers a callback into a destroyed bar would fail here.
  Frame(2);
  coins->BuyCoins(5);
  EXPECT_FALSE(lives->AddLife(30));
}

TEST_F(BarsTest, CoinsClampAtZeroAndTheBarFollows) {
  StartGame(true);
  std::vector<int> seen;
  // This listener joins before the bars start, so the final list of three balances also shows that
  // starting the coins bar raises no change.
  coins->Subscribe([&](int b) { seen.push_back(b); });
  EXPECT_TRUE(seen.empty()) << "subscribing does not report the balance";
  engine->Step(0.016f);
  EXPECT_EQ(coinsText->text(), "1,000");
  coins->BuyCoins(1'233'456);
  EXPECT_EQ(coinsText->text(), "1,234,456");
  coins->SpendCoins(1'234'000);
  EXPECT_EQ(coinsText->text(), "456");
  // Spending 500 from 456 stops at 0, and listeners get the clamped balance, not -44. The default
  // of -1 below tells a stored 0 from an absent key.
  coins->SpendCoins(500);
  EXPECT_EQ(coins->GetCoins(), 0);
  EXPECT_EQ(store.GetInt("num_coins", -1), 0);
  EXPECT_EQ(coinsText->text(), "0");
  EXPECT_EQ(seen, (std::vector<int>{1'234'456, 456, 0}));
}

TEST_F(BarsTest, MissingChildrenAreReportedAndTolerated) {
  // The tree is built by hand because StartGame would add the text and icon children that this
  // test needs to be absent.
  auto root = std::make_unique<engine::Node>("Main");
  root->AddComponent<Main>();
  root->AddComponent<LivesSystem>();
  root->AddComponent<CoinsSystem>();
  auto* bar = root->CreateChild("LivesBar")->AddComponent<BuyLivesBar>();
  engine->sceneRoot()->AddChild(std::move(root));
  engine->Step(0.016f);
  EXPECT_TRUE(engine::Log::HistoryContains("numLivesText"));
  EXPECT_TRUE(engine::Log::HistoryContains("live"));
  int done = 0;
  // No frame runs between this call and the check, so without an icon the action has to run inside
  // MoveLive itself.
  bar->MoveLive({0, 0, 0}, [&] { ++done; });
  EXPECT_EQ(done, 1) << "without an icon the level still opens";
  EXPECT_TRUE(Main::instance->LevelLives());
}

}  // namespace
}  // namespace player_test
