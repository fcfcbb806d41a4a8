#pragma once
// The fill-game screen: the level's title, the board, the tray and the strip between them, the restart
// and home buttons. ScenesManager opens it with Init each time the player starts a level from the main
// screen; the level-complete window's Next starts the following level on it with StartFillingGame.
//
// Its nodes, found below this component's node in Awake:
//   "Header/Level"  Text    the title "第{0}关"
//   "Header/Again"  Button  restart (AgainHandler)
//   "Header/Home"   Button  back to the main screen (ScenesManager::CloseFillGameScene)
//   "Board"         IdiomManager   the board (moved by the entry animation)
//   "Tray"          FillManager    the candidate tray (moved by the entry animation)
//   "Middle"        the strip between board and tray (moved by the entry animation)
// Template key: "curve", the name of the entry animation's ease (default "OutCubic").
//
// Entry animation: the board and the strip start 1500 units above their places and the tray 1000 units
// below; after the delay (0.5 s on the first opening of the run, 0.25 s afterwards) each slides back in
// 0.8 s along the curve.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/ease.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine
class FillManager;
class IdiomManager;

class GameScene : public engine::ComponentT<GameScene> {
 public:
  static constexpr float kBoardRise = 1500.f;
  static constexpr float kTrayDrop = 1000.f;
  static constexpr float kMiddleRise = 1500.f;
  static constexpr float kEnterDuration = 0.8f;
  static constexpr float kFirstWait = 0.5f;
  static constexpr float kLaterWait = 0.25f;

  // The GameScene of the running scene; null before its Awake and after its destruction.
  static GameScene* Instance;

  GameScene() = default;

  static constexpr auto Properties() { return std::tuple{engine::Property("curve", &GameScene::curve)}; }
  void Awake() override;
  void OnDestroy() override;

  // Each opening of the screen: the one-time wiring on the first, then the level and the entry.
  void Init();
  // Offers the ad bubble after a completed level, sets the title and loads Main's current level.
  void StartFillingGame();
  // Restart: only while the level still has open blanks; costs no life.
  void AgainHandler();
  // Puts the board, the tray and the strip off screen and starts their slide back after `wait`.
  void Enter();

  engine::Button* Again = nullptr;
  engine::Button* Home = nullptr;
  engine::Text* Level = nullptr;
  bool isInit = false;
  IdiomManager* idiomManager = nullptr;
  FillManager* fillManager = nullptr;
  engine::Node* middle = nullptr;
  engine::Ease curve = engine::Ease::OutCubic;
  float wait = kFirstWait;

 private:
  struct Place {
    engine::Node* node = nullptr;
    engine::Vec3 home;
  };
  void Slide(Place& place, float offset);
  Place board_, tray_, middle_;
  bool placesKnown_ = false;
};
