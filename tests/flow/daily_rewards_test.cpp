// The daily-reward entries on the shipped main screen: the online-reward box opened from its button, the
// boxes renewed on a new day, and the red dots of both entries.
#include <filesystem>

#include "engine/render/offscreen_renderer.hpp"
#include "exam/tips_window.hpp"
#include "game_fixture.hpp"
#include "player/coins_system.hpp"
#include "player/main.hpp"
#include "windows/ui_manager.hpp"

namespace flow_test {
namespace {

class DailyRewards : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    GameplayConstants::isOpenWheel = GameplayConstants::isOpenOnline = true;
    // Every rewarded video is watched to its end.
    recorder.held.insert("video");
    recorder.videoReady = true;
  }
  bool Dot(const std::string& entry) { return Find(std::string(kMain) + entry + "/RedTips")->activeSelf(); }
  void Save(const std::string& name) {
    auto renderer = std::make_unique<engine::OffscreenRenderer>();
    engine::OffscreenRenderer* screen = renderer.get();
    world->SetRenderer(std::move(renderer));
    world->Step(0);
    const fs::path out = fs::path(IDIOM_BINARY_DIR) / "screens" / (name + ".png");
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(screen->SavePNG(out));
    world->SetRenderer(nullptr);
  }
};

TEST_F(DailyRewards, TheOnlineBoxOpensFromTheMainScreenAndRenewsOnANewDay) {
  OpenMainScene();
  Frames(2);
  ASSERT_TRUE(Main::instance);
  EXPECT_EQ(Main::instance->OnlineRewardCount, 5);
  EXPECT_TRUE(Dot("OnlineRewardBtn"));

  Tap(std::string(kMain) + "OnlineRewardBtn");
  Run(0.6f);
  ASSERT_TRUE(UIManager::Instance);
  WindowBase* tips = UIManager::Instance->GetWindow(WindowType::TipsWindow);
  ASSERT_TRUE(tips && tips->node()->activeSelf());
  const std::string panel = "Canvas/Windows/TipsWindow/WindowContent/Contents/OnlineReward/";
  EXPECT_TRUE(Find(panel.substr(0, panel.size() - 1))->activeSelf());
  EXPECT_EQ(TextAt(panel + "OnlineRewardCount"), "今日剩余领取次数：5");
  Save("online_reward_box");

  // Five boxes, 500 ingots each; the sixth press is refused.
  const int coins = Main::instance->coinsSystem->GetCoins();
  for (int i = 0; i < 6; ++i) Tap(panel + "OnlineRewardConfirmBtn");
  EXPECT_EQ(Calls("video "), std::vector<std::string>(5, "OnlineReward"));
  EXPECT_EQ(Main::instance->coinsSystem->GetCoins() - coins, 2500);
  EXPECT_EQ(Toast(), "今日宝箱次数已用尽");
  EXPECT_EQ(store.GetInt(TipsWindow::kOnlineCountKey), 0);
  Frames(1);
  EXPECT_FALSE(Dot("OnlineRewardBtn")) << "no boxes left, no dot";

  // The same day, a new main screen keeps the count; a day later it offers five again.
  OpenMainScene();
  Frames(1);
  EXPECT_EQ(Main::instance->OnlineRewardCount, 0);
  EXPECT_FALSE(Dot("OnlineRewardBtn"));
  engine::Clock::Get().Advance(24 * 3600);
  OpenMainScene();
  Frames(1);
  EXPECT_EQ(Main::instance->OnlineRewardCount, 5);
  EXPECT_TRUE(Dot("OnlineRewardBtn"));
}

TEST_F(DailyRewards, TheWheelDotFollowsTheSpinsLeft) {
  OpenMainScene();
  Frames(2);
  ASSERT_TRUE(Main::instance);
  Main::instance->wheelCount = 0;
  Frames(1);
  EXPECT_FALSE(Dot("WheelButton"));
  // A reply with spins left brings it back, also after it hid itself.
  Main::instance->wheelCount = 3;
  Frames(1);
  EXPECT_TRUE(Dot("WheelButton"));
  EXPECT_TRUE(Dot("OnlineRewardBtn"));
  Save("main_reward_dots");
  Main::instance->wheelCount = 0;
  Frames(2);
  EXPECT_FALSE(Dot("WheelButton"));
  Main::instance->wheelCount = 1;
  Frames(2);
  EXPECT_TRUE(Dot("WheelButton"));
  // The button opens the wheel.
  Tap(std::string(kMain) + "WheelButton");
  ASSERT_TRUE(UIManager::Instance->GetWindow(WindowType::WheelWindow));
  EXPECT_TRUE(UIManager::Instance->GetWindow(WindowType::WheelWindow)->node()->activeSelf());
  Run(0.6f);
  EXPECT_EQ(TextAt("Canvas/Windows/WheelWindow/WindowContent/countText"), "剩余次数:1/5");
}

}  // namespace
}  // namespace flow_test
