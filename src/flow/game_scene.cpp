/*
 * Opens the fill-game screen and loads levels onto it. Init is the full opening: it picks the
 * delay, loads the level through StartFillingGame and then slides the parts in with Enter. Restart
 * and the level-complete window call StartFillingGame alone, so the level changes while the board
 * stays in place. Missing child nodes are tolerated by null checks.
 */
#include "flow/game_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"
#include "flow/flow_needs.hpp"
#include "flow/scenes_manager.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/idiom_manager.hpp"
#include "util/text_format.hpp"

GameScene* GameScene::Instance = nullptr;

void GameScene::Awake() {
  Instance = this;
  Level = engine::RequireChild<engine::Text>(this, "Header/Level");
  Again = engine::RequireChild<engine::Button>(this, "Header/Again");
  Home = engine::RequireChild<engine::Button>(this, "Header/Home");
  idiomManager = engine::RequireChild<IdiomManager>(this, "Board");
  fillManager = engine::RequireChild<FillManager>(this, "Tray");
  middle = engine::RequireChild(this, "Middle");
}

void GameScene::OnDestroy() {
  // A newer scene's Awake may already have put its own object here; that one must not be cleared.
  if (Instance == this) Instance = nullptr;
}

void GameScene::Init() {
  // The listeners are added once; added at each opening, one press would run the handler several
  // times.
  if (!isInit) {
    isInit = true;
    if (idiomManager) idiomManager->Init();
    if (Again) Again->onClick.AddListener([this] { AgainHandler(); });
    if (Home)
      Home->onClick.AddListener([] {
        if (ScenesManager::Instance) ScenesManager::Instance->CloseFillGameScene();
      });
    wait = kFirstWait;
  } else {
    wait = kLaterWait;
  }
  // `wait` must be set by now, since the slides started in Enter use it as their delay.
  StartFillingGame();
  Enter();
}

void GameScene::StartFillingGame() {
  // A one-time flag, cleared as it is used, so restarting the same level does not offer the bubble
  // again.
  if (GameplayConstants::nextLevel) {
    GameplayConstants::nextLevel = false;
    FlowNeeds::Get().ShowBubble();
  }
  // Without Main the screen falls back to level 1.
  const int level = Main::instance ? Main::instance->reallevelId : 1;
  if (Level) Level->SetText(Format("第{0}关", level));
  if (!idiomManager) return;
  if (IdiomManager::generatedLevels) {
    // The debug option --generated-level: a random crossword of the dictionary instead of the file.
    idiomManager->NewLevel();
    if (fillManager && idiomManager->GetLevel()) fillManager->StartFill();
  } else {
    idiomManager->LoadLevel(level);
  }
}

void GameScene::AgainHandler() {
  if (fillManager && fillManager->CheckGameOver()) return;
  StartFillingGame();
}

void GameScene::Slide(Place& place, float offset) {
  if (!place.node) return;
  engine::DOTween::Kill(place.node);
  // Moved at once, before the delay starts, so the part is already out of place while it waits. A
  // home y of 200 with offset 1500 starts at 1700 and returns to 200.
  place.node->SetLocalPosition({place.home.x, place.home.y + offset, 0});
  engine::DOLocalMove(place.node, {place.home.x, place.home.y, 0}, kEnterDuration)
      .SetDelay(wait)
      .SetEase(curve)
      .SetLink(place.node);
}

void GameScene::Enter() {
  if (!placesKnown_) {
    // Where the screen lays them out: the places they slide back to at every opening.
    placesKnown_ = true;
    // The homes are left at their defaults here and filled in by the loop below for the nodes that
    // exist; Slide skips the others.
    board_ = {idiomManager ? idiomManager->node() : nullptr, {}};
    tray_ = {fillManager ? fillManager->node() : nullptr, {}};
    middle_ = {middle, {}};
    for (Place* p : {&board_, &tray_, &middle_})
      if (p->node) p->home = p->node->localPosition();
  }
  Slide(board_, kBoardRise);
  // Negative, so the tray comes up from below while the other two come down.
  Slide(tray_, -kTrayDrop);
  Slide(middle_, kMiddleRise);
}
