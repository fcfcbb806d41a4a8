// The ad bubble over the board and its gift window: level starts counted to the configuration's
// interval, the drift inside the markers' box, the tap that opens the window, the gift taken once or
// doubled by a video, and pictures of both.
#include "ads/ad_bubble.hpp"

#include "ads/ad_bubble_manager.hpp"
#include "ads/ad_bubble_window.hpp"
#include "ads_fixture.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "player/coins_system.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/puzzle_classes.hpp"

namespace ads_test {
namespace {

// Adds a player node with lives and coins to the ad fixture, so that a gift's effect can be read
// back from the real systems. The board and the bubble layer are built only by the tests that need
// them.
class AdBubbleTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    auto& registry = engine::ClassRegistry::Get();
    // The registry outlives a single test, so the puzzle classes are registered only when an
    // earlier test has not done it.
    if (!registry.Find<IdiomManager>()) RegisterPuzzleClasses(registry);
    // The player state the gifts go to.
    auto main = std::make_unique<engine::Node>("Main");
    main->AddComponent<Main>();
    lives = main->AddComponent<LivesSystem>();
    coins = main->AddComponent<CoinsSystem>();
    world->sceneRoot()->AddChild(std::move(main));
    // Three frames of 1/60 s, so that the player components are running before the test body
    // starts.
    Run(0.05f);
  }
  void TearDown() override {
    AdsFixture::TearDown();
    // The instance pointer is static and would otherwise carry over into the next test.
    Main::instance = nullptr;
  }

  // The board with level 1, as the play screen shows it.
  void AddBoard() {
    // Generator, board and tray must all be in the scene before Init and LoadLevel at the end,
    // which work through IdiomManager::Instance.
    canvas->CreateChild("Generator")->AddComponent<Generator>();
    engine::Node* board = canvas->CreateChild("Board");
    board->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    board->SetAnchoredPosition({0, 200});
    board->SetSizeDelta({1000, 1000});
    board->AddComponent<IdiomManager>();
    engine::Node* tray = canvas->CreateChild("Tray");
    tray->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    tray->SetAnchoredPosition({0, -620});
    tray->SetSizeDelta({1000, 420});
    auto* layout = tray->AddComponent<engine::GridLayoutGroup>();
    layout->constraint = engine::GridConstraint::FixedColumnCount;
    layout->constraintCount = 6;
    layout->spacing = {10, 10};
    tray->AddComponent<FillManager>();
    IdiomManager::Instance->Init();
    IdiomManager::Instance->LoadLevel(1);
    // The board and tray were added to the canvas after the window layer; moving the layer to the
    // end keeps the windows above them.
    layer->SetAsLastSibling();
  }
  // The bubble layer from its shipped template, under the window layer.
  ADBubbleManager* AddBubbleLayer() {
    // Gives null when the template cannot be loaded or has no ADBubbleManager on its root, so
    // callers assert the result before using it.
    auto tree = engine::TemplateLoader::Instantiate("UI/Parts/ADBubble");
    if (!tree) return nullptr;
    engine::Node* node = canvas->AddChild(std::move(tree));
    layer->SetAsLastSibling();
    auto* manager = node->GetComponent<ADBubbleManager>();
    if (manager) manager->Init();
    return manager;
  }
  // Needs a manager whose adBubble is already set; neither pointer is checked.
  engine::Node* Bubble(ADBubbleManager* m) const { return m->adBubble->node(); }

  LivesSystem* lives = nullptr;
  CoinsSystem* coins = nullptr;
};

TEST_F(AdBubbleTest, EveryThirdLevelStartShowsItAndItStaysInItsBox) {
  ADBubbleManager* bubbles = AddBubbleLayer();
  ASSERT_TRUE(bubbles);
  EXPECT_EQ(ADBubbleManager::Instance, bubbles);
  EXPECT_FLOAT_EQ(bubbles->xmin, -420);
  EXPECT_FLOAT_EQ(bubbles->xmax, 420);
  EXPECT_FLOAT_EQ(bubbles->ymin, -560);
  EXPECT_FLOAT_EQ(bubbles->ymax, 640);
  EXPECT_FALSE(Bubble(bubbles)->activeSelf());
  // With an interval of 3 the first two starts only raise the count and the third shows the
  // bubble. The fourth call finds it moving and leaves times at 3.
  bubbles->ShowBubble();
  bubbles->ShowBubble();
  EXPECT_FALSE(bubbles->startMove) << "the configuration's cpLevelInterval is 3";
  bubbles->ShowBubble();
  ASSERT_TRUE(bubbles->startMove);
  EXPECT_TRUE(Bubble(bubbles)->activeSelf());
  bubbles->ShowBubble();
  EXPECT_EQ(bubbles->times, 3) << "level starts are not counted while it moves";

  bubbles->speed = 400;  // fast, so that it meets the edges many times
  engine::Vec3 start = Bubble(bubbles)->localPosition();
  int turns = 0;
  engine::Vec3 lastDir = bubbles->dir;
  // 1200 frames are 20 seconds of play. The position is checked after every frame, because a
  // single step past an edge would already break the rule, even if the next one came back.
  for (int i = 0; i < 1200; ++i) {
    Run(1.f / 60.f);
    const engine::Vec3 p = Bubble(bubbles)->localPosition();
    ASSERT_GE(p.x, bubbles->xmin);
    ASSERT_LE(p.x, bubbles->xmax);
    ASSERT_GE(p.y, bubbles->ymin);
    ASSERT_LE(p.y, bubbles->ymax);
    // A change on either axis counts as one turn, so meeting a corner is also one.
    if (bubbles->dir.x != lastDir.x || bubbles->dir.y != lastDir.y) ++turns;
    lastDir = bubbles->dir;
  }
  EXPECT_GT(turns, 2);
  EXPECT_NE(Bubble(bubbles)->localPosition().x, start.x);

  // The tap is made wherever the drift has left the bubble. It stops the movement, hides the
  // bubble, opens the window and sets the count back to 0.
  ASSERT_TRUE(world->TapNode(Bubble(bubbles)));
  Run(0.05f);
  EXPECT_FALSE(bubbles->startMove);
  EXPECT_EQ(bubbles->times, 0);
  EXPECT_FALSE(Bubble(bubbles)->activeSelf());
  auto* window = dynamic_cast<AdBubbleWindow*>(windows->GetWindow(WindowType::AdBubbleWindow));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->type, bubbles->adBubble->data.type);

  // Replacing the shared configuration while the bubble exists shows that the interval is read at
  // each level start: the count is 0 after the tap, so one start reaches 1.
  auto config = std::make_shared<IdiomConfig>();
  config->cpLevelInterval = 1;
  KorvexGames::Config::ConfigManager<IdiomConfig>::Instance().config = config;
  bubbles->ShowBubble();
  EXPECT_TRUE(bubbles->startMove) << "an interval of 1 shows it again at the next level start";
}

TEST_F(AdBubbleTest, GiftTakenOnceOrDoubledByAVideo) {
  auto source = Source("local", "house");
  auto record = Record({source});
  Init(record);
  // Source sets loadSeconds=1, so 1.1 s is just enough for the load to finish.
  Run(1.1f);  // the house video is loaded
  // The gift records are locals of the test and outlive the shows, since a window may keep a
  // pointer to the record it was given.
  AdBubbleWindowData gold;
  gold.type = AdBubbleType::gold;
  // The balance is read before the show, so the check after closing covers exactly one gift, taken
  // without a video.
  const int before = coins->GetCoins();
  windows->ShowWindow(WindowType::AdBubbleWindow, &gold);
  auto* window = dynamic_cast<AdBubbleWindow*>(windows->GetWindow(WindowType::AdBubbleWindow));
  ASSERT_TRUE(window);
  EXPECT_GE(window->reward, 5);
  EXPECT_LE(window->reward, 10);
  EXPECT_EQ(window->title->text(), "恭喜获得" + std::to_string(window->reward) + "元宝");
  // The native ad is expected only after the opening animation, hence the wait before looking for
  // it.
  Run(0.6f);
  ASSERT_TRUE(Local()->native()) << "a native ad under the window once it is open";
  EXPECT_FLOAT_EQ(Local()->native()->worldPosition().y, 690 - 120) << "over its rectangle";
  ASSERT_TRUE(world->TapNode(window->closeButton->node()));
  Run(0.3f);
  EXPECT_EQ(coins->GetCoins(), before + window->reward);
  EXPECT_EQ(tips.back(), "元宝+" + std::to_string(window->reward));
  EXPECT_FALSE(Local()->native());
  EXPECT_FALSE(window->node()->activeSelf());

  AdBubbleWindowData life;
  life.type = AdBubbleType::lives;
  // Starting from a known 3 lives makes the total exact: a reward of 2 doubled by the video gives
  // 3 + 2 * 2 = 7 lives and the toast "体力+4".
  store.SetInt(LivesSystem::kLivesKey, 3);
  windows->ShowWindow(WindowType::AdBubbleWindow, &life);
  EXPECT_GE(window->reward, 1);
  EXPECT_LE(window->reward, 3);
  EXPECT_EQ(window->title->text(), "恭喜获得" + std::to_string(window->reward) + "体力");
  Run(0.6f);
  ASSERT_TRUE(world->TapNode(window->videoButton->node()));
  Run(0.1f);
  ASSERT_TRUE(Local()->fullScreenAd()) << "the video plays";
  EXPECT_TRUE(window->node()->activeSelf());
  // The video's close button is looked for after 15.1 s of play. Closing the video is what leads
  // to the doubled gift and hides the window.
  Run(15.1f);
  ASSERT_TRUE(Local()->closeButton());
  world->TapNode(Local()->closeButton());
  Run(0.3f);
  EXPECT_EQ(lives->GetLives(), 3 + 2 * window->reward);
  EXPECT_EQ(tips.back(), "体力+" + std::to_string(2 * window->reward));
  EXPECT_FALSE(window->node()->activeSelf());
  // One request in the whole test: the gold gift was closed without a video and must not add to
  // the count.
  EXPECT_EQ(Count(events, "RewardVideo_ReqeustShow"), 1);

  // With lives already at the maximum, the toast says so instead of naming an amount. The handler
  // is called directly, so no frames are needed for the opening.
  store.SetInt(LivesSystem::kLivesKey, GameplayConstants::MaxLives);
  windows->ShowWindow(WindowType::AdBubbleWindow, &life);
  window->OnCloseButton();
  EXPECT_EQ(tips.back(), "体力已满");
}

TEST_F(AdBubbleTest, PicturesOfTheBubbleOverTheBoardAndTheGiftWindow) {
  auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::Vec2{1080, 1920}, 0.5f);
  // The world takes ownership of the renderer; this plain pointer is kept for saving the pictures
  // and is valid only while the world holds it.
  engine::OffscreenRenderer* screen = renderer.get();
  world->SetRenderer(std::move(renderer));
  // The board goes in before the bubble layer, so the bubble is a later sibling and is drawn over
  // it.
  AddBoard();
  ADBubbleManager* bubbles = AddBubbleLayer();
  ASSERT_TRUE(bubbles);
  // An interval of 1 makes the single ShowBubble below enough.
  auto config = std::make_shared<IdiomConfig>();
  config->cpLevelInterval = 1;
  KorvexGames::Config::ConfigManager<IdiomConfig>::Instance().config = config;
  bubbles->ShowBubble();
  Run(1);
  const fs::path dir = fs::path(IDIOM_BINARY_DIR) / "screens";
  fs::create_directories(dir);
  EXPECT_TRUE(screen->SavePNG(dir / "ad_bubble_over_board.png"));

  // Ads are started only after the first picture has been saved, so that one shows the board and
  // bubble alone.
  Init(Record({Source("local", "house")}));
  ASSERT_TRUE(world->TapNode(Bubble(bubbles)));
  Run(0.8f);
  EXPECT_TRUE(screen->SavePNG(dir / "ad_gift_window.png"));
  // The fixture clears the log at the start of each test, so this covers every template and node
  // looked up for both pictures.
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

}  // namespace
}  // namespace ads_test
