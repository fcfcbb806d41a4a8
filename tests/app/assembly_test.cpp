// The game as the program assembles it (app::GameRoot): start-up runs once per run, every shipped
// button is connected, and the connections that the old wiring left loose now hold: the shop videos,
// the drifting ad bubble and the English labels.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "ads/ad_bubble.hpp"
#include "ads/ad_bubble_manager.hpp"
#include "ads/ad_manager.hpp"
#include "ads/local_ad_adapter.hpp"
#include "engine/ui/button.hpp"
#include "flow/game_scene.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "support/game_world.hpp"
#include "util/singleton_support.hpp"
#include "windows/ui_manager.hpp"
#include "windows/window_type.hpp"

namespace app_test {
namespace {

namespace fs = std::filesystem;
using KorvexGames::ad::AdManager;
using KorvexGames::ad::LocalAdAdapter;

constexpr const char* kMain = "Canvas/Panels/MainPanel/";
constexpr const char* kGame = "Canvas/Panels/GamePanel/";

class Assembly : public test_support::GameWorld {
 protected:
  fs::path MakeResources() override {
    fs::path res = ShippedScreensWithFixtureLevels({"UI", "Sprites", "Configs", "Lang", "Sounds"});
    fs::copy_file(fs::path(IDIOM_BINARY_DIR) / "resources/Data/Fame.csv", res / "Data/Fame.csv");
    return res;
  }
  // The start screen, consent and Play, until the main screen is up and the house ads' splash is gone.
  void PlayFromTheStartScreen() {
    ASSERT_TRUE(world->LoadScene("Home"));
    Frames(1);
    Tap("Canvas/PrivacyPolicy");
    Tap("Canvas/Play");
    ASSERT_TRUE(RunUntil([this] { return world->activeSceneName() == "MainScene"; }, 10.f));
    Run(4.f);
  }
  void StartLevel() {
    Tap(std::string(kMain) + "startFillGame");
    ASSERT_TRUE(
        RunUntil([] { return GameScene::Instance && GameScene::Instance->node()->activeSelf(); }, 3.f));
    Run(1.5f);
  }
  bool WindowOpen(WindowType type) const {
    WindowBase* w = UIManager::Instance ? UIManager::Instance->GetWindow(type) : nullptr;
    return w && w->node()->activeSelf();
  }
  LocalAdAdapter* House() const {
    auto found = korvex::detail::FindLiveComponents<LocalAdAdapter>();
    return found.empty() ? nullptr : found.front();
  }
  // Plays the house video to its end and closes it.
  void WatchTheVideo() {
    ASSERT_TRUE(House());
    ASSERT_TRUE(RunUntil([this] { return House()->fullScreenAd() != nullptr; }, 1.f)) << "no video plays";
    ASSERT_TRUE(RunUntil([this] { return House()->closeButton() != nullptr; }, 20.f));
    ASSERT_TRUE(world->TapNode(House()->closeButton()));
    Run(0.5f);
  }
};

TEST_F(Assembly, StartUpRunsOncePerRunAndTheScenePartsForEachMainScene) {
  PlayFromTheStartScreen();
  StartLevel();
  AdManager* ads = AdManager::Instance();
  ASSERT_TRUE(ads && ads->composite());
  EXPECT_EQ(root->runStartUps(), 1);
  const engine::Node* adapters = ads->node()->Find("AdAdapters");
  ASSERT_TRUE(adapters);
  const size_t adapterSet = adapters->children().size();
  EXPECT_GE(adapterSet, 1u);

  // Home, back to the start screen, Play again and into a level.
  Tap(std::string(kGame) + "Header/Home");
  Run(0.5f);
  PlayFromTheStartScreen();
  StartLevel();
  EXPECT_EQ(root->runStartUps(), 1) << "the managers of the run start once";
  EXPECT_EQ(root->sceneStartUps(), 2) << "the window layer, the ranks and the bubble of each main scene";
  ASSERT_EQ(AdManager::Instance(), ads);
  EXPECT_EQ(ads->node()->Find("AdAdapters")->children().size(), adapterSet) << "one adapter set";
  EXPECT_EQ(ads->rewardPreloadLoops, 1);
  EXPECT_EQ(ads->interstitialPreloadLoops, 1);
  EXPECT_EQ(CountLogs("Initialize Ad:"), static_cast<int>(adapterSet));
  EXPECT_TRUE(Main::instance && Main::instance->livesSystem);
}

TEST_F(Assembly, TheLivesAndHintShopVideosPlayAndGrant) {
  PlayFromTheStartScreen();
  StartLevel();
  Run(2.f);  // the house video has loaded

  // The lives shop: two lives short, the video refills them.
  store.SetInt("num_lives", GameplayConstants::MaxLives - 2);
  UIManager::Instance->ShowWindow(WindowType::BuyLivesWindow, nullptr);
  Run(0.6f);
  recorder.calls.clear();
  Tap("Canvas/Windows/BuyLivesWindow/WindowContent/Body/ADRecover");
  EXPECT_NE(Toast(), "视频还没准备好，请稍后再试");
  WatchTheVideo();
  EXPECT_EQ(store.GetInt("num_lives"), GameplayConstants::MaxLives);
  EXPECT_FALSE(WindowOpen(WindowType::BuyLivesWindow));

  // The hint shop: the video gives one hint and the hint button shows it.
  store.SetInt(GameplayConstants::TipsKey, 0);
  UIManager::Instance->ShowWindow(WindowType::BuyPropsWindow, nullptr);
  Run(0.6f);
  Tap("Canvas/Windows/BuyPropsWindow/WindowContent/Body/adBuyBtn");
  WatchTheVideo();
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 1);
  EXPECT_EQ(TextAt(std::string(kGame) + "Middle/Hint/amountText"), "1");
  EXPECT_EQ(recorder.Count("video BuyLive"), 1);
  EXPECT_EQ(recorder.Count("video BuyPopButton"), 1);
}

TEST_F(Assembly, TheAdBubbleDriftsInsideItsMarkers) {
  PlayFromTheStartScreen();
  StartLevel();
  ADBubbleManager* bubbles = ADBubbleManager::Instance;
  ASSERT_TRUE(bubbles && bubbles->adBubble);
  EXPECT_LT(bubbles->xmin, bubbles->xmax) << "the box of the four markers";
  EXPECT_LT(bubbles->ymin, bubbles->ymax);
  for (int i = 0; i < 20 && !bubbles->startMove; ++i) FlowNeeds::Get().ShowBubble();
  ASSERT_TRUE(bubbles->startMove);
  const engine::Vec3 start = bubbles->adBubble->node()->localPosition();
  Run(1.f);
  const engine::Vec3 now = bubbles->adBubble->node()->localPosition();
  EXPECT_TRUE(now.x != start.x || now.y != start.y) << "the bubble moves";
  EXPECT_GE(now.x, bubbles->xmin);
  EXPECT_LE(now.x, bubbles->xmax);
}

// The device language English: the labels with a translation show it.
class EnglishAssembly : public Assembly {
 protected:
  void SetUp() override {
    previous_ = std::getenv("LANG") ? std::optional<std::string>(std::getenv("LANG")) : std::nullopt;
    for (const char* v : {"LC_ALL", "LC_MESSAGES"})
      if (const char* value = std::getenv(v)) saved_.emplace_back(v, value), unsetenv(v);
    setenv("LANG", "en_US.UTF-8", 1);
    Assembly::SetUp();
  }
  void TearDown() override {
    Assembly::TearDown();
    previous_ ? setenv("LANG", previous_->c_str(), 1) : unsetenv("LANG");
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  std::optional<std::string> previous_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(EnglishAssembly, TheStartAndMainScreensSpeakEnglish) {
  ASSERT_TRUE(world->LoadScene("Home"));
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/Play/Label"), "Play");
  PlayFromTheStartScreen();
  EXPECT_EQ(TextAt(std::string(kMain) + "startFillGame/Label"), "Start level");
}

// ---- every shipped button is connected

// The buttons a template marks inert ("_inert": "why"), as "parent/name", anywhere in the shipped
// templates.
std::set<std::string> InertButtons(const fs::path& folder) {
  std::set<std::string> names;
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                            const std::string& parent) {
    if (j.is_array())
      for (const auto& c : j) walk(c, parent);
    if (!j.is_object()) return;
    std::string name = parent;
    if (auto n = j.find("name"); n != j.end() && n->is_string()) name = n->get<std::string>();
    if (auto inert = j.find("_inert");
        inert != j.end() && inert->is_string() && !inert->get<std::string>().empty())
      names.insert(parent + "/" + name);
    for (const auto& [key, value] : j.items())
      if (value.is_array() || value.is_object()) walk(value, name);
  };
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".json") {
      std::ifstream in(entry.path());
      walk(nlohmann::json::parse(in, nullptr, false, true), "");
    }
  return names;
}

// The templates that other templates include ("template": "UI/...").
std::set<std::string> IncludedTemplates(const fs::path& folder) {
  std::set<std::string> paths;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_array())
      for (const auto& c : j) walk(c);
    if (!j.is_object()) return;
    if (auto t = j.find("template"); t != j.end() && t->is_string()) paths.insert(t->get<std::string>());
    for (const auto& [key, value] : j.items())
      if (value.is_array() || value.is_object()) walk(value);
  };
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".json") {
      std::ifstream in(entry.path());
      walk(nlohmann::json::parse(in, nullptr, false, true));
    }
  return paths;
}

void ActivateAll(engine::Node* node) {
  if (!node) return;
  node->SetActive(true);
  for (const auto& child : node->children()) ActivateAll(child.get());
}

class ShippedButtons : public Assembly {
 protected:
  // The buttons under `top` without a listener that no template marks inert.
  std::vector<std::string> Unconnected(engine::Node* top) const {
    std::vector<std::string> out;
    for (engine::Button* b : top->GetComponentsInChildren<engine::Button>(true))
      if (b->onClick.listenerCount() == 0 &&
          !inert.count((b->node()->parent() ? b->node()->parent()->name() : "") + "/" + b->node()->name()))
        out.push_back(b->node()->Path());
    return out;
  }
  std::set<std::string> inert = InertButtons(fs::path(IDIOM_SOURCE_DIR) / "resources/UI");
};

TEST_F(ShippedButtons, EveryButtonHasAListenerUnlessMarkedInert) {
  std::vector<std::string> loose;
  auto check = [&](engine::Node* top) {
    for (auto& path : Unconnected(top)) loose.push_back(path);
  };
  ASSERT_TRUE(world->LoadScene("Home"));
  Frames(2);
  check(world->sceneRoot());

  PlayFromTheStartScreen();
  // A level played and left (the play screen connects its buttons when a level starts), then every
  // panel once shown, so that each screen's components have awoken and connected their buttons.
  Tap(std::string(kMain) + "startFillGame");
  ASSERT_TRUE(RunUntil([] { return GameScene::Instance && GameScene::Instance->node()->activeSelf(); }, 3.f));
  Run(1.5f);
  Tap(std::string(kGame) + "Header/Home");
  Run(0.5f);
  ActivateAll(Find("Canvas/Panels"));
  Frames(2);
  check(world->sceneRoot());

  // Every window, as the window layer makes it.
  for (WindowType type : kAllWindowTypes) {
    UIManager::Instance->ShowWindow(type, nullptr);
    Run(0.6f);
  }
  check(world->sceneRoot());

  // The other templates that no screen or window includes (those are checked in place above).
  std::set<std::string> covered = IncludedTemplates(fs::path(IDIOM_SOURCE_DIR) / "resources/UI");
  covered.insert({"UI/HomeScene", "UI/MainScene", "UI/SoundManager", "UI/BackgroundMusic", "UI/EffectManager",
                  "UI/Toast",
                  // made by the board and the tray, checked in place in the level
                  "UI/Grid", "UI/FillGrid"});
  const fs::path ui = fs::path(IDIOM_SOURCE_DIR) / "resources/UI";
  for (const auto& entry : fs::recursive_directory_iterator(ui)) {
    if (entry.path().extension() != ".json") continue;
    const std::string path = "UI/" + fs::relative(entry.path(), ui).replace_extension().generic_string();
    const bool window = path.rfind("UI/Windows/", 0) == 0 && path.find('/', 11) == std::string::npos;
    if (covered.count(path) || window) continue;
    auto node = engine::TemplateLoader::Instantiate(path);
    if (!node) {
      ADD_FAILURE() << path << " does not instantiate";
      continue;
    }
    engine::Node* placed = Find("Canvas")->AddChild(std::move(node));
    ActivateAll(placed);
    Frames(1);
    for (auto& p : Unconnected(placed)) loose.push_back(path + ": " + p);
  }
  EXPECT_TRUE(loose.empty()) << [&] {
    std::string list;
    for (const auto& l : loose) list += "\n  " + l;
    return "buttons without a listener:" + list;
  }();
}

}  // namespace
}  // namespace app_test
