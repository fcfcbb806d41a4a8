/*
 * Builds the engine and answers the calls that the game's parts make through their needs
 * interfaces. Most answers look up the current manager at the time of the call, because
 * scene-bound managers come and go with their scenes; red packets, the game server and tracking go
 * to the objects in parts_, which are filled in at construction. A missing manager never stops the
 * game: the call is logged or dropped, or returns a fallback. Start-up is split in two, one part
 * for the run and one for each main scene, and the destructor takes the engine down before the
 * managers beside it.
 */
#include "app/game_root.hpp"

#include <utility>

#include "ads/ad_bubble_manager.hpp"
#include "ads/ad_manager.hpp"
#include "ads/between_level_ad.hpp"
#include "ads/puzzle_ad_manager.hpp"
#include "ads/reenter_ad.hpp"
#include "app/game_app.hpp"
#include "app/null_services.hpp"
#include "app/scenes.hpp"
#include "config/config_manager.hpp"
#include "config/game_config_helper.hpp"
#include "config/game_config_manager.hpp"
#include "config/idiom_config.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "exam/exam_scene.hpp"
#include "flow/buy_booster_button.hpp"
#include "flow/gold_move_manager.hpp"
#include "flow/hit_manager.hpp"
#include "flow/main_scene.hpp"
#include "flow/scenes_manager.hpp"
#include "player/upgrade_manager.hpp"
#include "puzzle/game_end_window_data.hpp"
#include "tables/template_manager.hpp"
#include "util/game_plugin.hpp"
#include "windows/bubble_manager.hpp"
#include "windows/effect_manager.hpp"
#include "windows/shop_classes.hpp"
#include "windows/sound_manager.hpp"
#include "windows/ui_manager.hpp"
#include "windows/upgrade_entry.hpp"
#include "windows/window_type.hpp"

namespace app {
namespace {

// Logs once for both cases, a null panel and a panel without the component, so ExamInit and
// ExamShow need only test the result.
ExamScene* ExamOn(engine::Node* panel) {
  ExamScene* exam = panel ? panel->GetComponent<ExamScene>() : nullptr;
  if (!exam) engine::Log::Error("[Game] the exam panel has no ExamScene");
  return exam;
}

// The components of the running scene, hidden ones included (the play screen is hidden when the main
// scene starts, so its components have not awoken yet).
template <class T>
std::vector<T*> InScene(engine::Engine& world) {
  std::vector<T*> found;
  // Without a scene root the list stays empty, so callers need no check of their own.
  if (world.sceneRoot()) world.sceneRoot()->GetComponentsInChildren<T>(found, true);
  return found;
}

// Instance may still be unset while the play screen is hidden; the first bubble found in the scene
// then takes its place.
ADBubbleManager* FindBubbles(engine::Engine& world) {
  if (ADBubbleManager::Instance) return ADBubbleManager::Instance;
  auto all = InScene<ADBubbleManager>(world);
  return all.empty() ? nullptr : all.front();
}

}  // namespace

GameRoot::GameRoot(RunParts parts) : parts_(std::move(parts)) {
  // Null parts are replaced before any other work, because redPackets(), gameServer() and
  // tracker() dereference them unchecked. The Provision members are already built at this point,
  // so the services can be reached while the engine and scenes are set up.
  if (!parts_.redPackets) parts_.redPackets = std::make_unique<NullRedPackets>();
  if (!parts_.gameServer) parts_.gameServer = std::make_unique<NullGameServer>();
  if (!parts_.tracker) parts_.tracker = std::make_unique<NullTracker>();
  RegisterAllClasses();
  engine_ = std::make_unique<engine::Engine>();
  RegisterScenes(*engine_);
  // Sound effects, music and the effect pool live for the whole run.
  StartShopServices(engine_->persistentRoot());
  // The key-value store's "cannot save" notice (a full disk) reaches the player through the program's
  // SaveNotice, which owns the store's listener (app/save_notice.hpp).
}

GameRoot::~GameRoot() {
  // Done by hand although engine_ is the first of the larger members to be destroyed anyway:
  // members go only after this body, and the scenes' OnDestroy would then run with the managers
  // below already reset.
  engine_.reset();
  // The managers that live beside the engine belong to this run too: a next run in the same process
  // (a test, a restart) starts them afresh instead of calling back into this run's freed objects.
  KorvexGames::ad::AdManager::ResetInstance();
  KorvexGames::ad::ReenterAd::ResetInstance();
  PuzzleADManager::ResetInstance();
  GameConfigManager::ResetInstance();
  KorvexGames::Config::ConfigManager<KorvexGames::Config::IdiomConfig>::ResetInstance();
  KorvexGames::Config::GameConfigHelper::Reset();
}

// ---- start-up

void GameRoot::StartManagers() {
  // The first main scene starts both groups, later ones only the second. After two main scenes
  // runStartUps_ is 1 and sceneStartUps_ is 2.
  if (runStartUps_ == 0) StartRunManagers();
  StartSceneManagers();
}

void GameRoot::StartRunManagers() {
  // Counted before the work, so a StartManagers call made during it would not start the run's
  // managers again.
  ++runStartUps_;
  // Goes before the configuration, whose first record leads to InitAd on this same manager.
  if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->PreProcess();
  if (auto* config = GameConfigManager::Instance()) config->Init();
  if (auto* tables = Config::TemplateManager::Instance()) tables->Init();
}

// Runs again for each main scene, as the window manager and the ad bubble are part of the scene
// and are new each time. A missing one is logged and the others still start.
void GameRoot::StartSceneManagers() {
  ++sceneStartUps_;
  if (UIManager::Instance)
    UIManager::Instance->Init();
  else
    engine::Log::Error("[Game] start-up: the main scene has no window manager");
  if (auto* ranks = UpgradeManager::Instance()) ranks->Init();
  if (ADBubbleManager* bubbles = FindBubbles(*engine_))
    bubbles->Init();
  else
    engine::Log::Warning("[Game] start-up: no ad bubble on the play screen");
}

// ---- GameNeeds

void GameRoot::TrackEvent(const std::string& name, const GameNeeds::Parameters& parameters) {
  tracker().TrackEvent(name, parameters);
}

void GameRoot::SendLevelPass(int reallevelId) {
  gameServer().SendLevelPass(reallevelId);
}

// The name must match a window type and a window manager must exist; the two failures are logged
// apart. Windows opened this way get no data, unlike the one in ShowGameEndWindow.
void GameRoot::ShowWindow(const std::string& windowType) {
  const auto type = WindowTypeFromName(windowType);
  if (!type) {
    engine::Log::Errorf("[UI] no window type is named '{}': nothing shown", windowType);
    return;
  }
  if (!UIManager::Instance) {
    engine::Log::Errorf("[UI] no window manager: window {} not shown", windowType);
    return;
  }
  UIManager::Instance->ShowWindow(*type, nullptr);
}

// Without a toast on screen the text goes to the log, so the message is not lost entirely.
void GameRoot::ShowTips(const std::string& text) {
  if (!BubbleManager::Instance) {
    engine::Log::Warningf("[UI] no toast: \"{}\" not shown", text);
    return;
  }
  BubbleManager::Instance->ShowTips(text);
}

void GameRoot::ShowCommentPrompt() {
  KorvexGames::Utils::GamePlugin::showCommentPrompt();
}

// GetEffect has already logged a missing pool, so null is just returned. With a null parent the
// effect stays where the pool left it.
engine::Node* GameRoot::PlaceEffect(const std::string& name, engine::Node* parent) {
  engine::Node* effect = GetEffect(name);
  if (effect && parent) effect->SetParent(parent);
  return effect;
}

// ---- PuzzleNeeds

void GameRoot::ShowHit() {
  if (HitManager::Instance)
    HitManager::Instance->ShowHit();
  else
    engine::Log::Error("[Game] no combo counter on screen: solved idiom not counted");
}

void GameRoot::GoldMoveHandler(Grid* cell) {
  if (GoldMoveManager::Instance)
    GoldMoveManager::Instance->GoldMoveHandler(cell);
  else
    engine::Log::Error("[Game] no reward coins on screen: the level's coins cannot fly");
}

void GameRoot::GoldRestData() {
  // Silent when the manager is absent, unlike GoldMoveHandler, which reports that the coins cannot
  // fly.
  if (GoldMoveManager::Instance) GoldMoveManager::Instance->RestData();
}

void GameRoot::CheckRedPacket() {
  redPackets().CheckRedPacket();
}

// The continuation is handed over and not called here; running it is up to the red packet service.
void GameRoot::CheckRedPacketNew(std::function<void()> continuation) {
  redPackets().CheckRedPacketNew(std::move(continuation));
}

void GameRoot::PlaySound(const std::string& name) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(name, false);
}

void GameRoot::ShowGameEndWindow(const GameEndWindowData& data) {
  if (!UIManager::Instance) {
    engine::Log::Error("[Game] no window manager: the level-complete window cannot open");
    return;
  }
  // Passes the address of the caller's object, not a copy, so data must stay alive during this
  // call.
  UIManager::Instance->ShowWindow(WindowType::GameEndWindow, &data);
}

// ---- FlowNeeds

void GameRoot::ShowBubble() {
  // Works through FindBubbles, so a bubble on a screen that is still hidden is reached too.
  if (ADBubbleManager* bubbles = FindBubbles(*engine_)) bubbles->ShowBubble();
}

void GameRoot::ShowNative(engine::Node* area, const std::string& placement) {
  if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->showNative(area, 0, 0, placement);
}

void GameRoot::HideNative() {
  if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->hideNative();
}

void GameRoot::CPADCount() {
  BetweenLevelAd::CPADCount();
}

void GameRoot::SetRedPos(engine::Node* anchor) {
  redPackets().SetRedPos(anchor);
}

void GameRoot::StartMarquee() {
  redPackets().StartShowTips();
}

void GameRoot::StopMarquee() {
  redPackets().StopShowTips();
}

void GameRoot::ExamInit(engine::Node* panel) {
  if (ExamScene* exam = ExamOn(panel)) exam->Init();
}

void GameRoot::ExamShow(engine::Node* panel) {
  if (ExamScene* exam = ExamOn(panel)) exam->Show();
}

// -1 means there is no rank ladder to ask.
int GameRoot::GetDiffer(int level) {
  UpgradeManager* ranks = UpgradeManager::Instance();
  return ranks ? ranks->GetDiffer(level) : -1;
}

// Also serves PlaceEffect. Null is a normal result here, so callers must check it before they use
// the node.
engine::Node* GameRoot::GetEffect(const std::string& name) {
  if (!EffectManager::Instance) {
    engine::Log::Error("[Game] no effect pool: effect " + name + " not shown");
    return nullptr;
  }
  return EffectManager::Instance->GetEffect(name);
}

// ---- ShopNeeds, ExamNeeds

void GameRoot::ShowRewardVideo(const std::string& key, std::function<void()> callback) {
  // Without a requester the callback is dropped and never runs, so no reward is given; the player
  // gets the "not ready" toast instead.
  if (PuzzleADManager* ads = PuzzleADManager::Instance()) {
    ads->ShowRewardVideo(key, std::move(callback));
    return;
  }
  engine::Log::Error("[Game] no rewarded-video requester for " + key);
  ShowTips(PuzzleADManager::kNotReadyTips);
}

// The amount passed in is ignored. Hidden buttons are updated as well, so they show the right
// count when their screen opens.
void GameRoot::UpdateBoosterAmount(int) {
  // The button reads the stored count itself.
  for (BuyBoosterButton* button : InScene<BuyBoosterButton>(*engine_)) button->UpdateAmount();
}

// ---- RankNeeds

void GameRoot::OpenUpgrade() {
  // The main scene is asked first and UpgradeEntry only when there is none; just one of them is
  // called.
  if (MainScene::Instance)
    MainScene::Instance->OpenUpgrade();
  else if (UpgradeEntry::Instance)
    UpgradeEntry::Instance->OpenUpgrade();
  else
    engine::Log::Warning("[Game] no main screen: the claim-promotion button is not shown");
}

void GameRoot::CloseFillGameScene() {
  // Nothing to close without a panel switcher, so its absence is not logged.
  if (ScenesManager::Instance) ScenesManager::Instance->CloseFillGameScene();
}

// ---- ExamNeeds

void GameRoot::OpenExamGameScene() {
  if (ScenesManager::Instance) ScenesManager::Instance->OpenExamGameScene();
}

void GameRoot::CloseExamGameScene() {
  if (ScenesManager::Instance) ScenesManager::Instance->CloseExamGameScene();
}

// ---- ConfigNeeds

void GameRoot::InitAd(std::shared_ptr<KorvexGames::Config::IdiomConfig> config) {
  // The ad settings are read out of the record below, so a null one has to be stopped here.
  if (!config) return;
  if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->InitAd(config->adConfigs, config);
}

void GameRoot::InitRedPacket(std::shared_ptr<KorvexGames::Config::IdiomConfig> config) {
  redPackets().Init(std::move(config));
}

void GameRoot::InitDataTracking(const KorvexGames::BuildTools::Config::AppConfig& app) {
  tracker().Init(app);
}

float GameRoot::RedPacketBalance() {
  // When the run was given no red packets, the answer comes from NullRedPackets.
  return redPackets().Balance();
}

}  // namespace app
