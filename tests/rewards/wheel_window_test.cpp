// The lucky wheel over the real window layer and shipped template, its draws from a game server on
// loopback: a press to a reward for every area, every way a draw could be lost or paid twice, a reply
// without a slot, and a failed draw asked again without a new video.
#include "rewards/wheel_window.hpp"

#include <cmath>
#include <regex>
#include <set>

#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "gameserver/online_fixture.hpp"
#include "rewards/wheel_button.hpp"
#include "rewards/wheel_data.hpp"

namespace online_test {
namespace {

constexpr const char* kSpin = "Canvas/Windows/WheelWindow/WindowContent/SpinButton";
constexpr const char* kClose = "Canvas/Windows/WheelWindow/WindowContent/CloseButton";
constexpr const char* kDraw = "/turntable/trigger/v2";

std::string Draw(int area, int left, double cash = 1.5) {
  return R"({"areaID":)" + std::to_string(area) + R"(,"surplusTurntableNum":)" + std::to_string(left) +
         R"(,"sumCash":)" + std::to_string(cash) + "}";
}

class WheelTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    main->wheelCount = 5;
    startCoins = main->coinsSystem->GetCoins();
  }
  WheelWindow* Open() {
    windows->ShowWindow(WindowType::WheelWindow, nullptr);
    wheel = dynamic_cast<WheelWindow*>(windows->GetWindow(WindowType::WheelWindow));
    EXPECT_TRUE(wheel);
    Run(0.6f);
    return wheel;
  }
  // Ingots won on the wheel so far.
  int Coins() { return main->coinsSystem->GetCoins() - startCoins; }
  int Hints() { return store.GetInt(GameplayConstants::TipsKey); }
  size_t Draws() { return server.Received(kDraw).size(); }
  // Presses the spin button and waits for the reply to start the spin.
  void SpinOnto(int area, int left = 4) {
    server.Answer(kDraw, Draw(area, left));
    ASSERT_TRUE(Tap(kSpin));
    ASSERT_TRUE(RunUntil([&] { return wheel->isStart; })) << "area " << area;
  }

  WheelWindow* wheel = nullptr;
  int startCoins = 0;
};

TEST_F(WheelTest, EveryAreaStopsUnderThePointerAndPaysItsReward) {
  struct Case {
    int area, slot, coins, hints;
    const char* toast;
  };
  const Case cases[] = {
      {1, 7, 0, 2, "恭喜你获得 提示道具x2"},  {2, 1, 0, 0, "恭喜你获得 0.5元现金红包"},
      {3, 7, 0, 2, "恭喜你获得 提示道具x2"},  {4, 3, 10, 0, "恭喜你获得 元宝x10"},
      {5, 4, 15, 0, "恭喜你获得 元宝x15"},    {6, 5, 30, 0, "恭喜你获得 元宝x30"},
      {7, 6, 0, 1, "恭喜你获得 提示道具x1"},  {8, 7, 0, 2, "恭喜你获得 提示道具x2"},
      {12, 7, 0, 2, "恭喜你获得 提示道具x2"},
  };
  Open();
  EXPECT_EQ(wheel->countText->text(), "剩余次数:5/5");
  EXPECT_EQ(wheel->slots.size(), 8u);
  EXPECT_EQ(wheel->slots[1]->rewardDesc->text(), "0.5元");
  EXPECT_EQ(wheel->slots[6]->rewardDesc->text(), "<size=40>提示x1</size>");
  std::set<std::string> ids;
  for (const Case& c : cases) {
    main->wheelCount = 5;
    const int coins = Coins(), hints = Hints();
    const float from = wheel->startAngle;
    SpinOnto(c.area);
    EXPECT_EQ(store.GetInt(WheelWindow::kPendingKey, -1), c.slot) << "kept until granted";
    EXPECT_EQ(main->wheelCount, 4) << "the server's count";
    EXPECT_EQ(wheel->countText->text(), "剩余次数:4/5");
    // Half way through the spin, the quintic ease is half way too.
    Run(1.5f);
    EXPECT_NEAR(wheel->WheelAngle(), from + (wheel->finalAngle - from) * 0.5f, 12.f) << "area " << c.area;
    EXPECT_EQ(Coins(), coins) << "nothing before the wheel stops";
    Run(1.6f);
    EXPECT_FALSE(wheel->isStart);
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), wheel->finalAngle);
    EXPECT_FLOAT_EQ(wheel->finalAngle, -1080.f - WheelWindow::rotateEulers[static_cast<size_t>(c.slot)]);
    EXPECT_EQ(WheelWindow::SlotUnderPointer(wheel->WheelAngle()), c.slot) << "area " << c.area;
    EXPECT_FLOAT_EQ(wheel->startAngle, std::fmod(wheel->finalAngle, 360.f));
    EXPECT_EQ(Coins() - coins, c.coins) << "area " << c.area;
    EXPECT_EQ(Hints() - hints, c.hints) << "area " << c.area;
    EXPECT_EQ(rewards.toasts.back(), c.toast);
    EXPECT_FALSE(store.HasKey(WheelWindow::kPendingKey));
    ids.insert(server.Received(kDraw).back());
  }
  EXPECT_EQ(rewards.videos, std::vector<std::string>(std::size(cases), "Wheel")) << "one video per spin";
  EXPECT_EQ(rewards.balances.back(), 1.5);
  EXPECT_EQ(ids.size(), std::size(cases)) << "a new request id per paid press";
  EXPECT_TRUE(std::regex_match(*ids.begin(), std::regex(R"(\{"requestId":"[0-9a-f]{32}"\})")));
}

TEST_F(WheelTest, EveryDrawIsGrantedOnce) {
  Open();
  // Closing in the last 0.2 s of a spin: granted at the close, not again by the closing window.
  SpinOnto(6);
  Run(2.9f);
  ASSERT_TRUE(Tap(kClose));
  EXPECT_EQ(Coins(), 30);
  Run(1.0f);
  EXPECT_EQ(Coins(), 30);
  EXPECT_FALSE(Shown(WindowType::WheelWindow));

  // Reopened: the wheel rests on the slot won, idle.
  Open();
  EXPECT_FALSE(wheel->isStart);
  EXPECT_EQ(WheelWindow::SlotUnderPointer(wheel->WheelAngle()), 5);

  // A reply that arrives after the window closed is granted at once.
  server.Handle(kDraw, [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(300ms);
    res.set_content(Draw(5, 3), "application/json");
  });
  ASSERT_TRUE(Tap(kSpin));
  ASSERT_TRUE(Tap(kClose));
  ASSERT_TRUE(RunUntil([&] { return Coins() == 45; }));
  EXPECT_EQ(main->wheelCount, 3);
  Settle();
  Open();
  EXPECT_EQ(Coins(), 45);
  EXPECT_FALSE(wheel->isStart);

  // A second press while the video plays or the draw is out is ignored: one video, one request.
  rewards.holdVideo = true;
  const size_t videos = rewards.videos.size(), draws = Draws();
  ASSERT_TRUE(Tap(kSpin));
  ASSERT_TRUE(Tap(kSpin));
  EXPECT_EQ(rewards.videos.size(), videos + 1);
  rewards.held();
  ASSERT_TRUE(Tap(kSpin));
  ASSERT_TRUE(RunUntil([&] { return wheel->isStart; }));
  ASSERT_TRUE(Tap(kSpin));
  Run(3.2f);
  EXPECT_EQ(Draws(), draws + 1);
  EXPECT_EQ(Coins(), 60);
}

TEST_F(WheelTest, ADrawSurvivesTheGameEndingMidSpin) {
  Open();
  const int hints = Hints();
  SpinOnto(7);
  Run(1.0f);
  ASSERT_TRUE(wheel->isStart);
  store.Commit();
  {
    // What is on disk when the game is killed now.
    engine::KeyValueStore disk;
    ASSERT_TRUE(disk.Open(store.File()));
    EXPECT_EQ(disk.GetInt(WheelWindow::kPendingKey, -1), 6);
  }
  // The game ends: the window goes without granting.
  wheel->node()->Destroy();
  Run(kFrame);
  EXPECT_EQ(Hints(), hints);
  // The next start: the wheel's entry on the main screen grants the stored draw, once.
  engine::Node* entry = home->CreateChild("WheelButton");
  entry->AddComponent<engine::Button>();
  entry->CreateChild("RedTips");
  entry->AddComponent<WheelButton>();
  Run(kFrame);
  EXPECT_EQ(Hints(), hints + 1);
  EXPECT_EQ(rewards.toasts.back(), "恭喜你获得 提示道具x1");
  EXPECT_FALSE(store.HasKey(WheelWindow::kPendingKey));
  WheelWindow::GrantStoredResult();
  EXPECT_EQ(Hints(), hints + 1);
}

TEST_F(WheelTest, ADrawWithoutASlotIsRefused) {
  Open();
  for (const char* reply : {R"({"areaID":0,"surplusTurntableNum":2,"sumCash":9})",
                            R"({"surplusTurntableNum":2,"sumCash":9})", R"({"areaID":-3})"}) {
    server.Answer(kDraw, reply);
    const size_t toasts = rewards.toasts.size(), draws = Draws();
    ASSERT_TRUE(Tap(kSpin));
    ASSERT_TRUE(RunUntil([&] { return rewards.toasts.size() > toasts; })) << reply;
    Settle();
    EXPECT_EQ(Draws(), draws + 1);
    EXPECT_EQ(rewards.toasts.back(), WheelWindow::kBadDrawTips) << reply;
    EXPECT_FALSE(wheel->isStart);
    EXPECT_EQ(main->wheelCount, 5);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(rewards.balances.empty());
    EXPECT_FALSE(store.HasKey(WheelWindow::kPendingKey));
  }
  EXPECT_TRUE(engine::Log::HistoryContains("the server's draw has no slot"));
}

TEST_F(WheelTest, AFailedDrawIsAskedAgainWithoutANewVideo) {
  Open();
  server.Handle(kDraw, [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  ASSERT_TRUE(Tap(kSpin));
  ASSERT_TRUE(RunUntil([&] { return !rewards.toasts.empty(); }));
  EXPECT_EQ(rewards.toasts.back(), "网络连接失败!");
  EXPECT_FALSE(wheel->Locked());
  EXPECT_EQ(rewards.videos.size(), 1u);

  server.Answer(kDraw, Draw(4, 4));
  ASSERT_TRUE(Tap(kSpin));
  ASSERT_TRUE(RunUntil([&] { return wheel->isStart; }));
  EXPECT_EQ(rewards.videos.size(), 1u) << "the video watched still counts";
  const auto bodies = server.Received(kDraw);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0], bodies[1]) << "the same request id";
  Run(3.2f);
  EXPECT_EQ(Coins(), 10);

  // A server notice is shown and ends the draw: the next press needs a new video.
  server.Answer(kDraw, "TIP:今日转盘次数已用尽");
  ASSERT_TRUE(Tap(kSpin));
  ASSERT_TRUE(RunUntil([&] { return rewards.toasts.back() == "今日转盘次数已用尽"; }));
  Settle();
  EXPECT_FALSE(wheel->Locked());
  EXPECT_TRUE(wheel->requestId.empty());

  // No spins left: the toast, no video, no request.
  main->wheelCount = 0;
  const size_t videos = rewards.videos.size(), draws = Draws();
  ASSERT_TRUE(Tap(kSpin));
  Settle();
  EXPECT_EQ(rewards.toasts.back(), "今日转盘次数已用尽");
  EXPECT_EQ(rewards.videos.size(), videos);
  EXPECT_EQ(Draws(), draws);
}

TEST_F(WheelTest, Screenshots) {
  Open();
  Save("wheel_window");
  SpinOnto(6);
  Run(1.2f);
  Save("wheel_mid_spin");
  Run(2.0f);
  Save("wheel_stopped_ingots");
  main->wheelCount = 5;
  SpinOnto(2);
  Run(3.2f);
  Save("wheel_stopped_red_packet");
  main->wheelCount = 5;
  SpinOnto(7);
  Run(3.2f);
  Save("wheel_stopped_hint");
}

}  // namespace
}  // namespace online_test
