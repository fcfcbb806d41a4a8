/*
 * Fills the hook slots of the flow, rank, exam and start-up code with small functions that forward
 * to the manager in charge. Each function looks its manager up when it is called, not when it is
 * installed, so installing needs no scene and a manager that is replaced later is still found.
 * When the manager is absent the call does nothing or returns a fallback value.
 */
#include "app/game_assembly.hpp"

#include "ads/ad_bubble_manager.hpp"
#include "ads/ad_hooks.hpp"
#include "ads/ad_manager.hpp"
#include "config/game_config_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "exam/exam_hooks.hpp"
#include "exam/exam_scene.hpp"
#include "flow/flow_hooks.hpp"
#include "flow/flow_setup.hpp"
#include "flow/main_scene.hpp"
#include "flow/scenes_manager.hpp"
#include "player/game_hooks.hpp"
#include "player/upgrade_manager.hpp"
#include "tables/template_manager.hpp"
#include "windows/effect_manager.hpp"
#include "windows/rank_hooks.hpp"
#include "windows/shop_classes.hpp"
#include "windows/ui_manager.hpp"

namespace app {
namespace {

// A null panel and a panel without the component end in the same error and a null result, which
// callers must check.
ExamScene* ExamOn(engine::Node* panel) {
  ExamScene* exam = panel ? panel->GetComponent<ExamScene>() : nullptr;
  if (!exam) engine::Log::Error("[Game] the exam panel has no ExamScene");
  return exam;
}

// The ad bubble lives on the play screen, which is still hidden when the managers start.
ADBubbleManager* FindBubbles() {
  // The static instance comes first; the tree search, with hidden nodes included, covers the time
  // before it is set.
  if (ADBubbleManager::Instance) return ADBubbleManager::Instance;
  auto* world = engine::Engine::Current();
  return world ? world->sceneRoot()->GetComponentInChildren<ADBubbleManager>(true) : nullptr;
}

}  // namespace

void InstallGameHooks() {
  // The modules install their own hooks first, so a slot that is also assigned below ends up with
  // the function from here.
  InstallFlowHooks();
  InstallShopHooks();
  InstallRankHooks();
  InstallAdHooks();

  FlowHooks::getEffect = [](const std::string& name) -> engine::Node* {
    return EffectManager::Instance ? EffectManager::Instance->GetEffect(name) : nullptr;
  };
  FlowHooks::getDiffer = [](int level) {
    // -1 stands for "no rank ladder", as opposed to a number of levels.
    UpgradeManager* ranks = UpgradeManager::Instance();
    return ranks ? ranks->GetDiffer(level) : -1;
  };
  FlowHooks::showBubble = [] {
    if (ADBubbleManager* bubbles = FindBubbles()) bubbles->ShowBubble();
  };
  FlowHooks::showNative = [](engine::Node* area, const std::string& placement) {
    if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->showNative(area, 0, 0, placement);
  };
  FlowHooks::hideNative = [] {
    if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->hideNative();
  };
  FlowHooks::examInit = [](engine::Node* panel) {
    if (ExamScene* exam = ExamOn(panel)) exam->Init();
  };
  FlowHooks::examShow = [](engine::Node* panel) {
    if (ExamScene* exam = ExamOn(panel)) exam->Show();
  };

  RankHooks::openUpgrade = [] {
    if (MainScene::Instance) MainScene::Instance->OpenUpgrade();
  };
  RankHooks::closeFillGameScene = [] {
    if (ScenesManager::Instance) ScenesManager::Instance->CloseFillGameScene();
  };
  ExamHooks::openExamGameScene = [] {
    if (ScenesManager::Instance) ScenesManager::Instance->OpenExamGameScene();
  };
  ExamHooks::closeExamGameScene = [] {
    if (ScenesManager::Instance) ScenesManager::Instance->CloseExamGameScene();
  };

  // The steps run in a fixed order and do not depend on each other's presence: a missing manager
  // is skipped and the rest still start. Only the window manager and the ad bubble are reported
  // when absent.
  GameHooks::startManagers = [] {
    if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->PreProcess();
    if (auto* config = GameConfigManager::Instance()) config->Init();
    if (UIManager::Instance)
      UIManager::Instance->Init();
    else
      engine::Log::Error("[Game] start-up: the main scene has no window manager");
    if (auto* tables = Config::TemplateManager::Instance()) tables->Init();
    if (auto* ranks = UpgradeManager::Instance()) ranks->Init();
    if (ADBubbleManager* bubbles = FindBubbles())
      bubbles->Init();
    else
      engine::Log::Warning("[Game] start-up: no ad bubble on the play screen");
  };
}

void StartGameServices(engine::Engine& engine) {
  StartShopServices(engine.persistentRoot());
}

}  // namespace app
