#pragma once
// The one test world: a fresh game for each test, assembled by the program's own composition root
// (app::GameRoot: every class and scene registered, the run's sound, music and effect pool on the
// persistent root, every part's needs answered), over a resource folder the test chooses, with its own
// store in a temporary folder, the log history on, start values, random seed and single instances reset.
//
//   class MyTest : public test_support::GameWorld {};          // the build's resources
//   TEST_F(MyTest, X) { ASSERT_TRUE(world->LoadScene("Home")); Frames(1); ... }
//
// A fixture chooses its resources by overriding MakeResources (the folder it returns becomes the
// resource root; `dir` is the test's temporary folder). The recorder (recorder.calls) writes down what
// the parts asked of each other and passes every call on to the root, except the calls a test names in
// recorder.held, which are only written down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_manager.hpp"
#include "ads/puzzle_ad_manager.hpp"
#include "ads/reenter_ad.hpp"
#include "app/game_root.hpp"
#include "config/app_config.hpp"
#include "config/config_manager.hpp"
#include "config/game_config_helper.hpp"
#include "config/game_config_manager.hpp"
#include "config/idiom_config.hpp"
#include "config/lang.hpp"
#include "config/lang_text.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/store/kv_store.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "puzzle/game_end_window_data.hpp"
#include "util/android_bridge.hpp"
#include "util/service.hpp"
#include "windows/bubble_manager.hpp"

namespace test_support {

namespace fs = std::filesystem;

inline constexpr float kFrame = 1.f / 60.f;

// Writes down the calls between the parts and passes them on to the game's root.
class NeedsRecorder final : public GameNeeds,
                            public PuzzleNeeds,
                            public FlowNeeds,
                            public ShopNeeds,
                            public RankNeeds,
                            public ExamNeeds,
                            public ConfigNeeds {
 public:
  // The root the calls go on to.
  void Attach(app::GameRoot& root) { root_ = &root; }

  std::vector<std::string> calls;
  // Calls (by their first word, "startManagers") written down but not passed on.
  std::set<std::string> held;
  // Calls passed on (or held) without being written down.
  std::set<std::string> unwritten;
  // Lists of a test that receive the argument of each call of a kind ("tips" -> the toast texts).
  std::map<std::string, std::vector<std::string>*> sinks;
  // The answers of held calls that answer: GetDiffer, the rewarded video (runs the callback when true),
  // the red-packet balance.
  int differ = -1;
  bool videoReady = false;
  float balance = 0.f;
  // What a held start-up does instead (a test's own tables, say).
  std::function<void()> onStartManagers;

  int Count(std::string_view call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }

  void TrackEvent(const std::string& name, const GameNeeds::Parameters& p) override {
    std::string line = "track " + name;
    for (const auto& [k, v] : p) line += " " + k + "=" + v;
    if (Note("track", line)) root_->TrackEvent(name, p);
  }
  void SendLevelPass(int level) override {
    if (Note("levelPass", "levelPass " + std::to_string(level))) root_->SendLevelPass(level);
  }
  void ShowWindow(const std::string& type) override {
    if (Note("window", "window " + type)) root_->ShowWindow(type);
  }
  void ShowTips(const std::string& text) override {
    if (Note("tips", "tips " + text)) root_->ShowTips(text);
  }
  void ShowCommentPrompt() override {
    if (Note("commentPrompt", "commentPrompt")) root_->ShowCommentPrompt();
  }
  engine::Node* PlaceEffect(const std::string& name, engine::Node* parent) override {
    const std::string under = parent ? " under " + parent->name() : std::string();
    return Note("effect", "effect " + name + under) ? root_->PlaceEffect(name, parent) : nullptr;
  }
  void StartManagers() override {
    if (Note("startManagers", "startManagers"))
      root_->StartManagers();
    else if (onStartManagers)
      onStartManagers();
  }
  void ShowHit() override {
    if (Note("hit", "hit")) root_->ShowHit();
  }
  void GoldMoveHandler(Grid* cell) override {
    if (Note("coins", "coins")) root_->GoldMoveHandler(cell);
  }
  void GoldRestData() override {
    if (Note("coinsReset", "coinsReset")) root_->GoldRestData();
  }
  void CheckRedPacket() override {
    if (Note("redPacket", "redPacket")) root_->CheckRedPacket();
  }
  void CheckRedPacketNew(std::function<void()> next) override {
    if (Note("redPacketNew", "redPacketNew"))
      root_->CheckRedPacketNew(std::move(next));
    else if (next)
      next();
  }
  void PlaySound(const std::string& name) override {
    if (Note("sound", "sound " + name)) root_->PlaySound(name);
  }
  void ShowGameEndWindow(const GameEndWindowData& data) override {
    windowIdioms = data.idioms.size();
    if (Note("window", "window GameEndWindow")) root_->ShowGameEndWindow(data);
  }
  void ShowBubble() override {
    if (Note("bubble", "bubble")) root_->ShowBubble();
  }
  void ShowNative(engine::Node* area, const std::string& placement) override {
    if (Note("native", "native " + placement)) root_->ShowNative(area, placement);
  }
  void HideNative() override {
    if (Note("native", "native hide")) root_->HideNative();
  }
  void CPADCount() override {
    if (Note("cpad", "cpad")) root_->CPADCount();
  }
  void SetRedPos(engine::Node* at) override {
    const std::string panel = at && at->parent() ? at->parent()->name() : std::string("?");
    if (Note("red", "red " + panel)) root_->SetRedPos(at);
  }
  void StartMarquee() override {
    if (Note("marquee", "marquee on")) root_->StartMarquee();
  }
  void StopMarquee() override {
    if (Note("marquee", "marquee off")) root_->StopMarquee();
  }
  void ExamInit(engine::Node* panel) override {
    if (Note("exam", "exam init")) root_->ExamInit(panel);
  }
  void ExamShow(engine::Node* panel) override {
    if (Note("exam", "exam show")) root_->ExamShow(panel);
  }
  int GetDiffer(int level) override { return Note("differ", "differ") ? root_->GetDiffer(level) : differ; }
  engine::Node* GetEffect(const std::string& name) override {
    return Note("effect", "effect " + name) ? root_->GetEffect(name) : nullptr;
  }
  void ShowRewardVideo(const std::string& key, std::function<void()> done) override {
    if (Note("video", "video " + key))
      root_->ShowRewardVideo(key, std::move(done));
    else if (videoReady && done)
      done();
  }
  void UpdateBoosterAmount(int amount) override {
    if (Note("booster", "booster " + std::to_string(amount))) root_->UpdateBoosterAmount(amount);
  }
  void OpenUpgrade() override {
    if (Note("upgrade", "upgrade open")) root_->OpenUpgrade();
  }
  void CloseFillGameScene() override {
    if (Note("scene", "scene closeFillGame")) root_->CloseFillGameScene();
  }
  void OpenExamGameScene() override {
    if (Note("scene", "scene openExam")) root_->OpenExamGameScene();
  }
  void CloseExamGameScene() override {
    if (Note("scene", "scene closeExam")) root_->CloseExamGameScene();
  }
  void InitAd(std::shared_ptr<KorvexGames::Config::IdiomConfig> c) override {
    if (Note("initAd", "initAd " + (c && !c->adConfigs.empty() ? c->adConfigs[0].adID : std::string())))
      root_->InitAd(std::move(c));
  }
  void InitRedPacket(std::shared_ptr<KorvexGames::Config::IdiomConfig> c) override {
    if (Note("initRedPacket", "initRedPacket")) root_->InitRedPacket(std::move(c));
  }
  void InitDataTracking(const KorvexGames::BuildTools::Config::AppConfig& app) override {
    if (Note("initDataTracking", "initDataTracking")) root_->InitDataTracking(app);
  }
  float RedPacketBalance() override { return held.count("balance") ? balance : root_->RedPacketBalance(); }

  size_t windowIdioms = 0;

 private:
  // Writes the call down (its argument also into the kind's sink, if any); true when it goes on to the root.
  bool Note(const std::string& kind, std::string line) {
    if (auto sink = sinks.find(kind); sink != sinks.end() && sink->second)
      sink->second->push_back(line.size() > kind.size() ? line.substr(kind.size() + 1) : std::string());
    if (!unwritten.count(kind)) calls.push_back(std::move(line));
    return held.count(kind) == 0;
  }
  app::GameRoot* root_ = nullptr;
};

class GameWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    dir = fs::temp_directory_path() /
          ("idiom_tests_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!std::getenv("IDIOM_TEST_VERBOSE")) engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(20000);
    engine::Log::ClearHistory();
    engine::Platform::Reset();
    engine::Random::InitState(20260322);
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(MakeResources());
    engine::TemplateLoader::ClearCache();
    ASSERT_TRUE(store.Open(dir / "save/prefs.db"));
    engine::KeyValueStore::SetDefault(&store);
    engine::Clock::Get().SetFixed(StartTime());
    GameplayConstants::Reset();
    // The null audio backend: sounds and music play silently and can be counted.
    engine::Audio::Init(std::make_unique<engine::NullAudioBackend>("tests"));
    null = dynamic_cast<engine::NullAudioBackend*>(&engine::Audio::backend());
    Assemble();
  }

  // A new run of the game over the same store: the old one goes, the single instances are forgotten.
  void Reassemble() {
    while (!provisions_.empty()) provisions_.pop_back();
    root.reset();
    Assemble();
  }

  void TearDown() override {
    while (!provisions_.empty()) provisions_.pop_back();  // the last made goes first
    root.reset();
    world = nullptr;
    engine::Audio::Shutdown();
    null = nullptr;
    ResetRun();
    GameplayConstants::Reset();
    engine::Clock::Get().UseSystem();
    engine::KeyValueStore::SetDefault(nullptr);
    store.Close();
    engine::TemplateLoader::ClearCache();
    engine::Resources::SetRoot(previousRoot_);
    engine::Platform::Reset();
    engine::Log::SetConsoleLevel(engine::LogType::Information);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The parts a fixture puts in front of the recorder (Provide), after each assembly.
  virtual void ProvideTestParts() {}

  // The resource root of the test, made under `dir`; by default the build's resources.
  virtual fs::path MakeResources() { return fs::path(IDIOM_BINARY_DIR) / "resources"; }
  // The local time the clock is fixed at.
  virtual engine::LocalDateTime StartTime() const { return engine::LocalDateTime(2026, 3, 14, 9, 0, 0); }

  // A resource folder under `dir`: the shipped folders named (linked from the source tree, or from the
  // build's resources for what the build writes) with the fixture dictionary and levels
  // (tests/fixtures/puzzle).
  fs::path ShippedScreensWithFixtureLevels(std::vector<std::string> folders = {"UI", "Sprites"}) const {
    const fs::path source = IDIOM_SOURCE_DIR;
    const fs::path built = fs::path(IDIOM_BINARY_DIR) / "resources";
    const fs::path res = dir / "res";
    fs::create_directories(res);
    for (const std::string& folder : folders)
      fs::create_directory_symlink(
          fs::exists(source / "resources" / folder) ? source / "resources" / folder : built / folder,
          res / folder);
    fs::copy(source / "tests/fixtures/puzzle", res, fs::copy_options::recursive);
    return res;
  }

  void Assemble() {
    ResetRun();
    root = std::make_unique<app::GameRoot>();
    world = &root->engine();
    // As the program does: the writes of a frame reach the file at its end.
    world->AddEndOfFrameHook([this] { store.Commit(); });
    recorder.Attach(*root);
    Provide(recorder);
    ProvideTestParts();
  }

  // The single instances that outlive an engine: the configuration, the translations, the bridge.
  static void ResetRun() {
    KorvexGames::ad::AdManager::ResetInstance();
    KorvexGames::ad::ReenterAd::ResetInstance();
    PuzzleADManager::ResetInstance();
    GameConfigManager::ResetInstance();
    GameConfigManager::ResetOverride();
    KorvexGames::Config::ConfigManager<KorvexGames::Config::IdiomConfig>::ResetInstance();
    KorvexGames::Config::GameConfigHelper::Reset();
    KorvexGames::BuildTools::Config::AppConfig::ResetInstance();
    KorvexGames::i18n::Lang::ResetInstance();
    KorvexGames::i18n::LangText::defaultFont.reset();
    AndroidBridge::Get().Reset();
    Main::instance = nullptr;
  }

  // A provider of some needs for the rest of the test (over the recorder and the root).
  template <class Need>
  void Provide(Need& provider) {
    provisions_.push_back(std::make_shared<typename Service<Need>::Provision>(provider));
  }
  void Provide(NeedsRecorder& r) {
    Provide<GameNeeds>(r);
    Provide<PuzzleNeeds>(r);
    Provide<FlowNeeds>(r);
    Provide<ShopNeeds>(r);
    Provide<RankNeeds>(r);
    Provide<ExamNeeds>(r);
    Provide<ConfigNeeds>(r);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  bool RunUntil(const std::function<bool()>& done, float seconds = 10.f) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      world->Step(kFrame);
    }
    return done();
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(world->Tap(path)) << path;
    Frames(1);
  }
  engine::Node* Find(const std::string& path) const { return world->Find(path); }
  std::string TextAt(const std::string& path) const {
    engine::Node* node = Find(path);
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no text at " + path + ">";
  }
  std::string Toast() const {
    return BubbleManager::Instance && BubbleManager::Instance->tipsText
               ? BubbleManager::Instance->tipsText->text()
               : "";
  }
  static int CountLogs(std::string_view needle) {
    int n = 0;
    for (auto& m : engine::Log::History())
      if (m.text.find(needle) != std::string::npos) ++n;
    return n;
  }
  static int CountLogs(engine::LogType type, std::string_view needle) {
    int n = 0;
    for (auto& m : engine::Log::History())
      if (m.type == type && m.text.find(needle) != std::string::npos) ++n;
    return n;
  }
  void WriteResource(const std::string& relative, const std::string& content) const {
    fs::path file = engine::Resources::Root() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  fs::path dir;
  engine::KeyValueStore store;
  std::unique_ptr<app::GameRoot> root;
  engine::Engine* world = nullptr;
  engine::NullAudioBackend* null = nullptr;
  NeedsRecorder recorder;

 private:
  fs::path previousRoot_;
  std::vector<std::shared_ptr<void>> provisions_;
};

}  // namespace test_support
