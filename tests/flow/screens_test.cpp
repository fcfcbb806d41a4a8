// The start screen, the main screen, the panel switching and the small layout pieces.
#include <fstream>

#include "engine/render/image.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/slider.hpp"
#include "flow/bezier_utils.hpp"
#include "flow/canvas_scale_fix.hpp"
#include "flow/game_scene.hpp"
#include "flow/home_scene.hpp"
#include "flow/main_scene.hpp"
#include "flow/player_head.hpp"
#include "flow/scenes_manager.hpp"
#include "game_fixture.hpp"
#include "player/main.hpp"
#include "windows/ui_manager.hpp"

namespace flow_test {
namespace {

// With n points the samples sit at t = 1/n, 2/n up to 1, so the start is left out and the end is
// hit exactly. For n = 10, points[4] is t = 0.5, giving x = -1 + 1 = 0 and y = 1, and points[0] is
// t = 0.1, giving x = -0.36 + 0.04 = -0.32. Zero points give an empty list and one point gives
// just the end.
TEST(BezierUtils, SamplesTheQuadraticCurveWithoutItsStart) {
  const engine::Vec3 start{0, 0, 0}, control{-2, 2, 0}, end{4, 0, 0};
  auto points = BezierUtils::GetBeizerList(start, control, end, 10);
  ASSERT_EQ(points.size(), 10u);
  EXPECT_EQ(points.back(), end);
  // B(0.5) = 0.25 start + 0.5 control + 0.25 end.
  EXPECT_FLOAT_EQ(points[4].x, 0.5f * -2 + 0.25f * 4);
  EXPECT_FLOAT_EQ(points[4].y, 0.5f * 2);
  EXPECT_FLOAT_EQ(points[0].x, 2 * 0.9f * 0.1f * -2 + 0.01f * 4);
  EXPECT_TRUE(BezierUtils::GetBeizerList(start, control, end, 0).empty());
  EXPECT_EQ(BezierUtils::GetBeizerList(start, control, end, 1), std::vector<engine::Vec3>{end});
}

// The choice depends on height divided by width: up to and including 1.35 the match is 1, above it
// 0.5. 1000x1350 pins the boundary itself, and a width of 0, which has no ratio, falls back to
// 0.5.
TEST(CanvasScaleFix, SquarerScreensMatchTheHeight) {
  struct Case {
    int w, h;
    float match;
  };
  for (Case c : {Case{1536, 2048, 1.f} /* 4:3, 1.33 */, Case{1000, 1350, 1.f} /* exactly 1.35 */,
                 Case{1080, 1920, 0.5f} /* 16:9, 1.78 */, Case{1080, 2400, 0.5f}, Case{0, 100, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(CanvasScaleFix::MatchFor(c.w, c.h), c.match);
  }
  // The size is set before the scene exists because the component picks its match from the screen
  // when the scene comes up. Reset at the end keeps this size from leaking into later tests.
  engine::Platform::SetScreenSize(1536, 2048);
  engine::Engine world;
  auto root = std::make_unique<engine::Node>("Canvas");
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<CanvasScaleFix>();
  world.SetScene(std::move(root));
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.f);
  engine::Platform::Reset();
}

using HomeScreen = GameFixture;

// Play without consent only shows the toast and leaves the button in place. After consent it swaps
// the button for the bar, which is then followed frame by frame until the scene changes.
TEST_F(HomeScreen, PlayWaitsForConsentThenTheBarFollowsTheLoadAndFillsTheRest) {
  ASSERT_TRUE(world->LoadScene("Home"));
  Frames(1);
  Tap("Canvas/Play");
  EXPECT_EQ(Toast(), HomeScene::kConsentText);
  EXPECT_TRUE(Find("Canvas/Play")->activeSelf());
  EXPECT_FALSE(Find("Canvas/Progress")->activeSelf());

  Tap("Canvas/PrivacyPolicy");
  Tap("Canvas/Play");
  EXPECT_FALSE(Find("Canvas/Play")->activeSelf());
  EXPECT_TRUE(Find("Canvas/Progress")->activeSelf());
  HomeScene* home = Find("Canvas")->GetComponent<HomeScene>();
  ASSERT_TRUE(home && home->_scene);
  // Keeps its own copy of the load handle, so progress and isDone can be compared with the bar
  // independently of the component's field.
  auto load = home->_scene;
  // Until the load is ready the bar shows no more than its progress; the scene stays held at 0.9.
  float previous = 0;
  int heldFrames = 0;
  // The scene name is checked again after each frame and before home is read, because home belongs
  // to the Home scene and must not be used once that scene has been replaced.
  while (world->activeSceneName() == "Home") {
    const float bar = home->slider->value();
    // The bar may pause but not run backwards; the small tolerance absorbs float rounding.
    EXPECT_GE(bar + 1e-6f, previous);
    if (load->progress() < HomeScene::kHeldProgress) {
      EXPECT_LE(bar, load->progress() + 1e-6f);
    }
    // Counts the frames the bar spends between 0.9 and full. At one unit per second the missing
    // 0.1 takes 0.1 s, about 6 frames of 1/60 s, and the check after the loop allows 2 either way.
    if (bar >= HomeScene::kHeldProgress - 1e-6f && bar < 1.f) ++heldFrames;
    EXPECT_FALSE(load->isDone() && bar < 1.f) << "the main scene shows only once the bar is full";
    previous = bar;
    Frames(1);
    // Ends the test with a failure instead of looping forever if the scene change does not happen.
    ASSERT_LT(world->frameCount(), 1000) << "the main scene never came";
  }
  // The last tenth fills at one unit per second: about six frames at 60 fps.
  EXPECT_NEAR(heldFrames, 0.1f / kFrame, 2);
  EXPECT_EQ(world->activeSceneName(), "MainScene");
  EXPECT_TRUE(Main::instance);
}

TEST_F(HomeScreen, ThePrivacyLinkOpensTheConfiguredPage) {
  const fs::path log = dir / "opened.txt";
  const fs::path opener = dir / "opener.sh";
  // A small shell script stands in for the browser and appends its first argument, the address, to
  // a log file that the test can read.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << log.string() << "'\n";
  // Without the execute permission the script could not be started as a program.
  fs::permissions(opener, fs::perms::owner_all);
  engine::Platform::SetUrlOpener(opener.string());
  ASSERT_TRUE(world->LoadScene("Home"));
  Frames(1);
  Tap("Canvas/PrivacyLink");
  // The shell creates the log before echo writes to it, so the file existing is not enough; the
  // wait also asks for a size above zero.
  ASSERT_TRUE(RunUntil([&] { return fs::exists(log) && fs::file_size(log) > 0; }, 3.f));
  std::ifstream in(log);
  std::string url;
  std::getline(in, url);
  EXPECT_EQ(url, Find("Canvas")->GetComponent<HomeScene>()->privacyPolicyUrl);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(url.rfind("https://", 0), 0u);
}

class MainScreen : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    recorder.held.insert("exam");
  }
  // The red-packet entry, the marquee and the exam screen, as the panels asked for them.
  std::vector<std::string> PanelCalls() const {
    // Keeps the recorded order, so tests can compare whole sequences. The first two kinds match by
    // prefix, with the panel name or the on/off state following, while the exam entry must match
    // in full.
    std::vector<std::string> out;
    for (const auto& c : recorder.calls)
      if (c.rfind("red ", 0) == 0 || c.rfind("marquee", 0) == 0 || c == "exam show") out.push_back(c);
    return out;
  }
};

TEST_F(MainScreen, ShowsTheLevelAndTheLevelsToPromotion) {
  OpenMainScene();
  EXPECT_EQ(TextAt(std::string(kMain) + "Level"), "第1关");
  EXPECT_EQ(TextAt(std::string(kMain) + "UpgradeProgress"), "还差<color=#9CFF27>1</color>关可以升官加爵");
  // Past the top rank the text goes and stays away.
  recorder.held.insert("differ");
  // A negative difference hides the text. The later value of 3 would normally be shown, and
  // checking that it is not proves that the text stays hidden once it has gone.
  recorder.differ = -1;
  MainScene::Instance->UpdateShow();
  EXPECT_FALSE(Find(std::string(kMain) + "UpgradeProgress")->activeSelf());
  recorder.differ = 3;
  MainScene::Instance->UpdateShow();
  EXPECT_FALSE(Find(std::string(kMain) + "UpgradeProgress")->activeSelf());
  // The promotion button and the text take turns.
  MainScene::Instance->OpenUpgrade();
  EXPECT_TRUE(Find(std::string(kMain) + "Upgrade")->activeSelf());
  EXPECT_FALSE(Find(std::string(kMain) + "UpgradeProgress")->activeSelf());
}

TEST_F(MainScreen, EntryButtonsFollowTheirSwitchesWithinAFrame) {
  OpenMainScene();
  const char* buttons[] = {"WheelButton", "OtherButton", "RankBtn", "ExamBtn", "OnlineRewardBtn"};
  for (const char* b : buttons) EXPECT_FALSE(Find(std::string(kMain) + b)->activeSelf()) << b;
  // The switches are static flags that the main screen polls, so nothing has to be notified and
  // one frame is enough for the buttons to follow in either direction.
  GameplayConstants::isOpenWheel = GameplayConstants::isOpenOther = GameplayConstants::isOpenRank = true;
  GameplayConstants::isOpenExam = GameplayConstants::isOpenOnline = true;
  Frames(1);
  for (const char* b : buttons) EXPECT_TRUE(Find(std::string(kMain) + b)->activeSelf()) << b;
  GameplayConstants::isOpenRank = false;
  Frames(1);
  EXPECT_FALSE(Find(std::string(kMain) + "RankBtn")->activeSelf());
  EXPECT_TRUE(Find(std::string(kMain) + "FameBtn")->activeSelf()) << "the rank ladder has no switch";
}

TEST_F(MainScreen, TheStartButtonPaysOnceAndRefusesWithoutLives) {
  OpenMainScene();
  Tap(std::string(kMain) + "startFillGame");
  Tap(std::string(kMain) + "startFillGame");
  // Two taps and a single life gone: had the second tap also paid, the count would be 18.
  EXPECT_EQ(store.GetInt("num_lives"), 19) << "the second press hits a disabled button";
  EXPECT_FALSE(MainScene::Instance->startFillGame->interactable());
  // The life flies to the button for 1 s before the level opens, so 1.1 s is just enough to see
  // the screen active.
  Run(1.1f);
  EXPECT_TRUE(GameScene::Instance->node()->activeSelf());
  EXPECT_EQ(PanelCalls(), (std::vector<std::string>{"red GamePanel", "marquee off"}));

  // Home; a new, unpaid level with no lives left is refused with the toast.
  Tap(std::string(kGame) + "Header/Home");
  EXPECT_EQ(PanelCalls().back(), "red MainPanel")
      << "the marquee stays off while red packets are switched off";
  // A level that has been paid for is not charged again, so the refusal needs a level without a
  // payment.
  Main::instance->levelId = 5;
  store.SetInt("num_lives", 0);
  Tap(std::string(kMain) + "startFillGame");
  EXPECT_EQ(Toast(), MainScene::kNoLivesText);
  EXPECT_TRUE(MainScene::Instance->startFillGame->interactable());
  // Paying writes 0 under the level's key. The default of 1 comes back only while the key is
  // absent, which shows that the refused press wrote nothing.
  EXPECT_EQ(store.GetInt("num_level_5", 1), 1);
}

// The two screens treat the switch differently. With it off, opening the exam leaves the marquee
// alone and closing the exam still turns it on, whereas the fill game turns it off on opening and
// does not turn it on again on closing.
TEST_F(MainScreen, TheMarqueeFollowsThePanelsAndTheRedPacketSwitch) {
  OpenMainScene();
  ScenesManager* panels = ScenesManager::Instance;
  GameplayConstants::isOpenRedEnvelope = true;
  panels->OpenFillGameScene();
  panels->CloseFillGameScene();
  panels->OpenExamGameScene();
  panels->CloseExamGameScene();
  EXPECT_EQ(PanelCalls(), (std::vector<std::string>{"red GamePanel", "marquee off", "red MainPanel",
                                                    "marquee on", "red ExamPanel", "marquee off", "exam show",
                                                    "red MainPanel", "marquee on"}));
  // Drops the first round's calls, so the next comparison sees only what happens with the switch
  // off.
  recorder.calls.clear();
  GameplayConstants::isOpenRedEnvelope = false;
  panels->OpenExamGameScene();
  panels->CloseExamGameScene();
  EXPECT_EQ(PanelCalls(),
            (std::vector<std::string>{"red ExamPanel", "exam show", "red MainPanel", "marquee on"}));
  EXPECT_FALSE(Find("Canvas/Panels/ExamPanel")->activeSelf());
  EXPECT_TRUE(Find("Canvas/Panels/MainPanel")->activeSelf()) << "the main screen stays underneath";
}

TEST_F(MainScreen, ButtonsOpenTheirWindowsTheSettingsAndTheStartScreen) {
  OpenMainScene();
  Tap(std::string(kMain) + "SettingBtn");
  EXPECT_TRUE(Find(std::string(kMain) + "SettingPopup")->activeSelf());
  Tap(std::string(kMain) + "SettingPopup/CloseButton");
  EXPECT_FALSE(Find(std::string(kMain) + "SettingPopup")->activeSelf());

  Tap(std::string(kMain) + "FameBtn");
  ASSERT_TRUE(UIManager::Instance->GetWindow(WindowType::FameWindow));
  Run(0.6f);
  UIManager::Instance->HideWindow(WindowType::FameWindow);
  Run(0.3f);

  // The rank and other buttons are hidden while their switches are off, so both are turned on and
  // given a frame before they are tapped.
  GameplayConstants::isOpenRank = GameplayConstants::isOpenOther = true;
  Frames(1);
  // With a PlayId of -1 the rank button shows the network toast and no rank window is created.
  GameplayConstants::PlayId = -1;
  Tap(std::string(kMain) + "RankBtn");
  EXPECT_EQ(Toast(), MainScene::kNetworkText);
  EXPECT_FALSE(UIManager::Instance->GetWindow(WindowType::RankWindow));

  Tap(std::string(kMain) + "OtherButton");
  Frames(1);
  EXPECT_EQ(world->activeSceneName(), "Home");
  // The main scene's singleton has to be cleared when its scene goes, or the next main scene would
  // meet a stale pointer.
  EXPECT_FALSE(Main::instance);

  // And back again: a new main scene on the same save plays on.
  Tap("Canvas/PrivacyPolicy");
  Tap("Canvas/Play");
  ASSERT_TRUE(RunUntil([this] { return world->activeSceneName() == "MainScene"; }, 5.f));
  Frames(1);
  Tap(std::string(kMain) + "startFillGame");
  ASSERT_TRUE(RunUntil([] { return GameScene::Instance && GameScene::Instance->node()->activeSelf(); }, 2.f));
  // Nothing was paid before the trip to the start screen, so 19 shows that the new scene charged
  // one life on the same save.
  EXPECT_EQ(store.GetInt("num_lives"), 19);
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

// The component is added before its Head child exists, so the picture is found when the scene is
// set, not when the component is added. With three pictures the valid indexes are 0 to 2; asking
// for 9 keeps the current picture and logs the miss.
TEST(PlayerHead, ShowsTheAvatarItIsAskedFor) {
  engine::Log::ClearHistory();
  engine::Engine world;
  auto root = std::make_unique<engine::Node>("Row");
  auto* head = root->AddComponent<PlayerHead>();
  head->HeadSprites = {"Sprites/main/head_0", "Sprites/main/head_1", "Sprites/main/head_2"};
  root->CreateChild("Head")->AddComponent<engine::Image>();
  world.SetScene(std::move(root));
  ASSERT_TRUE(head->Head);
  head->SetSprite(2);
  EXPECT_EQ(head->Head->spritePath(), "Sprites/main/head_2");
  head->SetSprite(9);
  EXPECT_EQ(head->Head->spritePath(), "Sprites/main/head_2");
  EXPECT_TRUE(engine::Log::HistoryContains("no picture 9"));
}

}  // namespace
}  // namespace flow_test
