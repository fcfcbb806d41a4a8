/*
 * Opens and closes the game and exam panels over the main panel. Each switch first hands the
 * matching anchor to FlowNeeds, then stops or starts the marquee, then changes the panel's active
 * state. Opening ends by preparing the panel, and closing ends in ShowMain.
 */
#include "flow/scenes_manager.hpp"

#include "engine/resources/require_child.hpp"
#include "flow/flow_needs.hpp"
#include "flow/game_scene.hpp"
#include "flow/main_scene.hpp"
#include "player/gameplay_constants.hpp"

ScenesManager* ScenesManager::Instance = nullptr;

void ScenesManager::Awake() {
  Instance = this;
  mainScene = engine::RequireChild(this, "MainPanel");
  gameScene = engine::RequireChild(this, "GamePanel");
  examScene = engine::RequireChild(this, "ExamPanel");
  mainSceneRedPos = engine::RequireChild(this, "MainPanel/RedPos");
  gameSceneRedPos = engine::RequireChild(this, "GamePanel/RedPos");
  examSceneRedPos = engine::RequireChild(this, "ExamPanel/RedPos");
  // Must follow the lookup of examScene above, or the set-up would receive null.
  FlowNeeds::Get().ExamInit(examScene);
}

void ScenesManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ScenesManager::ShowMain() {
  MainScene* main = mainScene ? mainScene->GetComponent<MainScene>() : nullptr;
  // Makes the start button usable again; StartFillGameHandler disabled it before the game panel
  // opened.
  if (main) main->Show();
}

void ScenesManager::OpenFillGameScene() {
  FlowNeeds::Get().SetRedPos(gameSceneRedPos);
  FlowNeeds::Get().StopMarquee();
  // The panel is activated before Init, so Init runs on an active panel, and it runs on every
  // opening, not just the first.
  if (gameScene) gameScene->SetActive(true);
  GameScene* game = gameScene ? gameScene->GetComponent<GameScene>() : nullptr;
  if (game) game->Init();
}

void ScenesManager::CloseFillGameScene() {
  FlowNeeds::Get().SetRedPos(mainSceneRedPos);
  if (GameplayConstants::isOpenRedEnvelope) FlowNeeds::Get().StartMarquee();
  if (gameScene) gameScene->SetActive(false);
  ShowMain();
}

void ScenesManager::OpenExamGameScene() {
  FlowNeeds::Get().SetRedPos(examSceneRedPos);
  if (GameplayConstants::isOpenRedEnvelope) FlowNeeds::Get().StopMarquee();
  if (examScene) examScene->SetActive(true);
  FlowNeeds::Get().ExamShow(examScene);
}

void ScenesManager::CloseExamGameScene() {
  FlowNeeds::Get().SetRedPos(mainSceneRedPos);
  FlowNeeds::Get().StartMarquee();
  if (examScene) examScene->SetActive(false);
  ShowMain();
}
