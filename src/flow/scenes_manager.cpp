#include "flow/scenes_manager.hpp"

#include "engine/resources/require_child.hpp"
#include "flow/flow_hooks.hpp"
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
  FlowHooks::ExamInit(examScene);
}

void ScenesManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ScenesManager::ShowMain() {
  MainScene* main = mainScene ? mainScene->GetComponent<MainScene>() : nullptr;
  if (main) main->Show();
}

void ScenesManager::OpenFillGameScene() {
  FlowHooks::SetRedPos(gameSceneRedPos);
  FlowHooks::StopMarquee();
  if (gameScene) gameScene->SetActive(true);
  GameScene* game = gameScene ? gameScene->GetComponent<GameScene>() : nullptr;
  if (game) game->Init();
}

void ScenesManager::CloseFillGameScene() {
  FlowHooks::SetRedPos(mainSceneRedPos);
  if (GameplayConstants::isOpenRedEnvelope) FlowHooks::StartMarquee();
  if (gameScene) gameScene->SetActive(false);
  ShowMain();
}

void ScenesManager::OpenExamGameScene() {
  FlowHooks::SetRedPos(examSceneRedPos);
  if (GameplayConstants::isOpenRedEnvelope) FlowHooks::StopMarquee();
  if (examScene) examScene->SetActive(true);
  FlowHooks::ExamShow(examScene);
}

void ScenesManager::CloseExamGameScene() {
  FlowHooks::SetRedPos(mainSceneRedPos);
  FlowHooks::StartMarquee();
  if (examScene) examScene->SetActive(false);
  ShowMain();
}
