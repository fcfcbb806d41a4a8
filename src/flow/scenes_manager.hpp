#pragma once
// Switches the main scene's three full-screen panels: the main screen stays underneath, and the
// fill-game or the exam screen opens over it. On each switch the floating red-packet entry moves to the
// open panel's anchor and the withdrawal marquee stops or starts.
//
// Its nodes, found below this component's node in Awake (the component sits on the panels' parent):
//   "MainPanel"  (MainScene)   "GamePanel" (GameScene)   "ExamPanel"
//   "<panel>/RedPos" on each: the anchor of the red-packet entry while that panel is open
#include "engine/core/component.hpp"

class GameScene;
class MainScene;

class ScenesManager : public engine::ComponentT<ScenesManager> {
 public:
  // The ScenesManager of the running scene; null before its Awake and after its destruction.
  static ScenesManager* Instance;

  ScenesManager() = default;

  // Sets Instance, finds the panels and runs the exam screen's one-time set-up.
  void Awake() override;
  void OnDestroy() override;

  void OpenFillGameScene();
  void CloseFillGameScene();
  void OpenExamGameScene();
  void CloseExamGameScene();

  engine::Node* mainScene = nullptr;
  engine::Node* gameScene = nullptr;
  engine::Node* examScene = nullptr;
  engine::Node* mainSceneRedPos = nullptr;
  engine::Node* gameSceneRedPos = nullptr;
  engine::Node* examSceneRedPos = nullptr;

 private:
  void ShowMain();
};
