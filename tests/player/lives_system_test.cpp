// Lives: the catch-up after the game was closed, paying levels, rewards, refills and the countdown.
#include <climits>
#include <functional>

#include "player_fixture.hpp"

namespace player_test {
namespace {

class LivesTest : public PlayerFixture {
 protected:
  // Subscribes a recorder and returns what the subscription reported at once.
  struct Reports {
    std::vector<std::pair<int64_t, int>> updates;  // (whole seconds left, lives)
    std::vector<int> finishes;
  };
  int Record(Reports& r) {
    return lives->Subscribe([&r](TimeSpan left, int n) { r.updates.emplace_back(Seconds(left), n); },
                            [&r](int n) { r.finishes.push_back(n); });
  }
};

TEST_F(LivesTest, CatchUpWhenTheGameOpensAgain) {
  const engine::LocalDateTime due = kStart.AddSeconds(-650);  // the next life was due 650 s ago
  struct Case {
    const char* name;
    int storedLives;
    std::string storedDue;  // empty: key absent
    int livesAfter;
    bool counting;
    int64_t secondsLeft;
  } cases[] = {
      {"650 s past due", 3, std::to_string(due.Ticks()), 6, true, 250},
      {"exactly due", 3, std::to_string(kStart.Ticks()), 4, true, 300},
      {"due in 100.9 s", 3, std::to_string(kStart.AddMilliseconds(100'900).Ticks()), 3, true, 100},
      {"long past the cap", 3, std::to_string(kStart.AddDays(-2).Ticks()), 20, false, 0},
      {"lands exactly on the cap", 17, std::to_string(kStart.AddSeconds(-600).Ticks()), 20, false, 0},
      {"one short of the cap", 16, std::to_string(kStart.AddSeconds(-600).Ticks()), 19, true, 300},
      {"no stored moment", 3, "", 3, false, 0},
      {"stored moment is not a tick count", 3, "2026-03-14 08:49:10.0000000", 3, false, 0},
      {"already full", 20, std::to_string(due.Ticks()), 20, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    store.SetInt(LivesSystem::kLivesKey, c.storedLives);
    if (!c.storedDue.empty()) store.SetString(LivesSystem::kNextLifeTimeKey, c.storedDue);
    StartGame();
    Reports r;
    Record(r);
    EXPECT_EQ(lives->GetLives(), c.livesAfter);
    EXPECT_EQ(lives->runningCountdown, c.counting);
    if (c.counting) {
      EXPECT_EQ(Seconds(lives->timeSpan), c.secondsLeft);
      EXPECT_NEAR(StoredDueInSeconds(), static_cast<double>(c.secondsLeft), 1e-6);
      EXPECT_EQ(r.updates.back(), std::make_pair(c.secondsLeft, c.livesAfter));
    }
    if (c.livesAfter >= 20) {
      EXPECT_TRUE(r.updates.empty());
      EXPECT_EQ(r.finishes, std::vector<int>{20});
    }
    if (std::string(c.name) == "stored moment is not a tick count") {
      EXPECT_TRUE(engine::Log::HistoryContains("not a tick count"));
    }
  }
}

TEST_F(LivesTest, CatchUpRunsOncePerRun) {
  store.SetInt(LivesSystem::kLivesKey, 3);
  StoreDue(kStart.AddSeconds(-650));
  StartGame();
  Reports first, second;
  int a = Record(first);
  EXPECT_EQ(lives->GetLives(), 6);
  StoreDue(kStart.AddSeconds(-6000));  // a second subscriber must not count the gap again
  Record(second);
  EXPECT_EQ(lives->GetLives(), 6);
  EXPECT_EQ(first.updates.size(), 2u) << "a new subscription reports to every subscriber";
  EXPECT_TRUE(lives->Unsubscribe(a));
  EXPECT_FALSE(lives->Unsubscribe(a));
  lives->StartCountdown(10);
  EXPECT_EQ(first.updates.size(), 2u);
  EXPECT_EQ(second.updates.size(), 2u);
}

TEST_F(LivesTest, EachLevelCostsOneLifeTheFirstTimeItIsEntered) {
  StartGame();
  EXPECT_TRUE(main->LevelLives());
  EXPECT_TRUE(main->LevelLives());
  EXPECT_EQ(lives->GetLives(), 19);
  EXPECT_EQ(store.GetInt(LivesSystem::LevelKey(0), 7), 0);
  EXPECT_TRUE(lives->runningCountdown) << "below the cap the regeneration starts";
  EXPECT_EQ(Seconds(lives->timeSpan), 300);
  EXPECT_NEAR(StoredDueInSeconds(), 300.0, 1e-6);

  // With no life left, a level already paid can still be entered; an unpaid one cannot, and stays unpaid.
  store.SetInt(LivesSystem::kLivesKey, 0);
  EXPECT_TRUE(lives->GetCanLevelLives(0));
  EXPECT_FALSE(lives->GetCanLevelLives(1));
  EXPECT_FALSE(store.HasKey(LivesSystem::LevelKey(1)));
  EXPECT_EQ(lives->GetLives(), 0);
  EXPECT_TRUE(lives->GetCanLevelLives(0));
  EXPECT_EQ(lives->GetLives(), 0);

  // Taking a life never goes below zero.
  lives->RemoveLife();
  EXPECT_EQ(lives->GetLives(), 0);
}

TEST_F(LivesTest, RewardedLivesStopAtTheCap) {
  StartGame();
  struct Case {
    int before, n, after;
    bool result, counting;
  } cases[] = {
      {18, 2, 20, false, false},  // exactly the cap
      {18, 5, 20, false, false},  // past it
      {17, 2, 19, true, true},
      {0, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.n);
    store.SetInt(LivesSystem::kLivesKey, c.before);
    lives->runningCountdown = false;
    EXPECT_EQ(lives->AddLife(c.n), c.result);
    EXPECT_EQ(lives->GetLives(), c.after);
    EXPECT_EQ(lives->runningCountdown, c.counting);
  }
}

TEST_F(LivesTest, RefillFillsUpAndPaysWithoutGoingNegative) {
  StartGame();
  store.SetInt(LivesSystem::kLivesKey, 4);
  lives->StartCountdown(120);
  std::vector<int> balances;
  coins->Subscribe([&](int b) { balances.push_back(b); });
  lives->RefillLives();
  EXPECT_EQ(lives->GetLives(), 20);
  EXPECT_FALSE(lives->runningCountdown);
  EXPECT_EQ(coins->GetCoins(), 700);
  store.SetInt(CoinsSystem::kCoinsKey, 100);
  lives->RefillLives();
  EXPECT_EQ(coins->GetCoins(), 0);
  EXPECT_EQ(balances, (std::vector<int>{700, 0}));
}

TEST_F(LivesTest, ALoweredCapLeavesExtraLivesAlone) {
  store.SetInt(LivesSystem::kLivesKey, 20);
  StoreDue(kStart.AddSeconds(-5000));
  StartGame();
  GameplayConstants::MaxLives = 10;  // the configuration arrived with a smaller cap
  Reports r;
  Record(r);
  EXPECT_EQ(lives->GetLives(), 20);
  EXPECT_FALSE(lives->runningCountdown);
  EXPECT_EQ(r.finishes, std::vector<int>{20});

  EXPECT_TRUE(main->LevelLives());
  EXPECT_EQ(lives->GetLives(), 19);
  EXPECT_FALSE(lives->runningCountdown) << "still above the cap: nothing to regenerate";

  EXPECT_FALSE(lives->AddLife(1));
  EXPECT_EQ(lives->GetLives(), 10);
  store.SetInt(LivesSystem::kLivesKey, 15);
  lives->RefillLives();
  EXPECT_EQ(lives->GetLives(), 10);
}

TEST_F(LivesTest, TheCountdownTakesOffTheWholeElapsedTime) {
  StartGame();
  store.SetInt(LivesSystem::kLivesKey, 18);
  Reports r;
  Record(r);
  r.updates.clear();
  lives->StartCountdown(5);
  ASSERT_EQ(r.updates.size(), 1u);

  Frame(0.6);  // under a second since the last tick: nothing
  Frame(0.4);  // exactly one second: still nothing
  EXPECT_EQ(r.updates.size(), 1u);
  EXPECT_EQ(lives->timeSpan, TimeSpan(5 * engine::LocalDateTime::kTicksPerSecond));

  Frame(0.7);  // 1.7 s since the start
  ASSERT_EQ(r.updates.size(), 2u);
  EXPECT_NEAR(static_cast<double>(lives->timeSpan.count()), 33'000'000.0, 2.0);  // 5 - 1.7 = 3.3 s
  EXPECT_NEAR(StoredDueInSeconds(), 3.0, 1e-6) << "the stored moment uses the whole seconds left";

  Frame(2.5);  // one long frame: 0.8 s left, under one whole second
  EXPECT_EQ(lives->GetLives(), 19);
  EXPECT_EQ(r.updates[2], std::make_pair(int64_t{0}, 18)) << "the tick reports before the life is added";
  EXPECT_EQ(r.finishes, std::vector<int>{18}) << "the countdown stops before the life is added";
  EXPECT_TRUE(lives->runningCountdown) << "still below the cap: the next life is counted";
  EXPECT_EQ(Seconds(lives->timeSpan), 300);
  EXPECT_EQ(r.updates.back(), std::make_pair(int64_t{300}, 19));

  // The last life to the cap stops the countdown for good.
  lives->StartCountdown(2);
  Frame(1.5);
  Frame(1.5);
  EXPECT_EQ(lives->GetLives(), 20);
  EXPECT_FALSE(lives->runningCountdown);
  r.updates.clear();
  Frame(10);
  EXPECT_TRUE(r.updates.empty());
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// Damaged or impossible stored values: the lives are clamped into 0 ... the ceiling (text is reseeded
// with a full bar), and a due moment further ahead than one period (a clock put right after running
// wrong) counts down one period, so the player is never locked out.
TEST_F(LivesTest, StoredValuesOutsideTheirRangesAreClampedWhenRead) {
  struct Case {
    const char* name;
    std::function<void(engine::KeyValueStore&)> store;
    int livesAfter;
    bool counting;
    int64_t secondsLeft;
    const char* logged;  // a warning naming the key, or nullptr
  } cases[] = {
      {"lives stored as text", [](auto& s) { s.SetString(LivesSystem::kLivesKey, "12"); }, 20, false, 0,
       "num_lives"},
      {"lives stored as a float", [](auto& s) { s.SetFloat(LivesSystem::kLivesKey, 3.5f); }, 20, false, 0,
       "num_lives"},
      {"lives at INT_MIN with a due moment",
       [](auto& s) {
         s.SetInt(LivesSystem::kLivesKey, INT_MIN);
         s.SetString(LivesSystem::kNextLifeTimeKey, std::to_string(kStart.AddSeconds(-10).Ticks()));
       },
       1, true, 290, "num_lives"},
      {"lives at INT_MIN and nothing to resume", [](auto& s) { s.SetInt(LivesSystem::kLivesKey, INT_MIN); },
       0, true, 300, "num_lives"},
      {"lives at -3", [](auto& s) { s.SetInt(LivesSystem::kLivesKey, -3); }, 0, true, 300, "num_lives"},
      {"lives at INT_MAX", [](auto& s) { s.SetInt(LivesSystem::kLivesKey, INT_MAX); },
       LivesSystem::kMostLives, false, 0, "num_lives"},
      {"due three days ahead",
       [](auto& s) {
         s.SetInt(LivesSystem::kLivesKey, 3);
         s.SetString(LivesSystem::kNextLifeTimeKey, std::to_string(kStart.AddDays(3).Ticks()));
       },
       3, true, 300, "next_life_time"},
      {"due one second more than a period ahead",
       [](auto& s) {
         s.SetInt(LivesSystem::kLivesKey, 3);
         s.SetString(LivesSystem::kNextLifeTimeKey, std::to_string(kStart.AddSeconds(301).Ticks()));
       },
       3, true, 300, "next_life_time"},
      {"due exactly a period ahead",
       [](auto& s) {
         s.SetInt(LivesSystem::kLivesKey, 3);
         s.SetString(LivesSystem::kNextLifeTimeKey, std::to_string(kStart.AddSeconds(300).Ticks()));
       },
       3, true, 300, nullptr},
      {"no life left and nothing to resume", [](auto& s) { s.SetInt(LivesSystem::kLivesKey, 0); }, 0, true,
       300, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.store(store);
    StartGame();
    Reports r;
    Record(r);
    EXPECT_EQ(lives->GetLives(), c.livesAfter);
    EXPECT_EQ(store.GetInt(LivesSystem::kLivesKey, -99), c.livesAfter) << "the clamped value is stored";
    EXPECT_EQ(lives->runningCountdown, c.counting);
    if (c.counting) {
      EXPECT_EQ(Seconds(lives->timeSpan), c.secondsLeft);
      EXPECT_NEAR(StoredDueInSeconds(), static_cast<double>(c.secondsLeft), 1e-6);
    }
    if (c.logged) {
      bool found = false;
      for (const auto& m : engine::Log::History())
        found = found || (m.type == engine::LogType::Warning && m.text.find(c.logged) != std::string::npos &&
                          m.text.find("LivesSystem") != std::string::npos);
      EXPECT_TRUE(found) << "a warning about " << c.logged;
    }
    // Playing on works: the next level is paid when there is a life, refused without one.
    EXPECT_EQ(main->LevelLives(), c.livesAfter > 0);
    EXPECT_GE(lives->GetLives(), 0);
  }
  // A damaged entry flag reads as not paid: entering costs one life and then the level can be passed.
  for (int flag : {7, -1, INT_MIN}) {
    SCOPED_TRACE(flag);
    TearDown();
    SetUp();
    store.SetInt(LivesSystem::LevelKey(0), flag);
    StartGame();
    EXPECT_TRUE(main->LevelLives());
    EXPECT_EQ(lives->GetLives(), 19);
    EXPECT_EQ(store.GetInt(LivesSystem::LevelKey(0), -99), 0);
  }
}

}  // namespace
}  // namespace player_test
