/*
 * Runs the level-complete window from payment to the next level. OnShow does the lasting work at
 * once (title, reward, level advance) and then builds one tween sequence for the entrance, so
 * closing early loses no reward. The two buttons differ in cost: Next must first get a life from
 * Main::LevelLives, Return needs none. Both count the level end and finish in Close, while the
 * native ad is taken down in OnHide.
 */
#include "flow/game_end_window.hpp"

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic_tweens.hpp"
#include "flow/flow_needs.hpp"
#include "flow/game_scene.hpp"
#include "flow/scenes_manager.hpp"
#include "player/buy_lives_bar.hpp"
#include "player/coins_system.hpp"
#include "player/main.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/puzzle_needs.hpp"
#include "util/text_format.hpp"
#include "windows/explain_item.hpp"
#include "windows/ui_manager.hpp"

void GameEndWindow::Awake() {
  WindowBase::Awake();
  // WindowContent is filled in by WindowBase::Awake, which therefore has to run first.
  Content = WindowContent;
  Level = engine::RequireChild<engine::Text>(this, "WindowContent/Title/Level");
  fan = engine::RequireChild<engine::Image>(this, "WindowContent/Reward/Fan");
  GoldRewardText = engine::RequireChild<engine::Text>(this, "WindowContent/Reward/GoldRewardText");
  Next = engine::RequireChild<engine::Button>(this, "WindowContent/Next");
  Return = engine::RequireChild<engine::Button>(this, "WindowContent/Return");
  overEffect = engine::RequireChild(this, "WindowContent/OverEffect");
  buyLivesBar = engine::RequireChild<BuyLivesBar>(this, "WindowContent/LivesBar");
  native = engine::RequireChild(this, "WindowContent/Native");
  explainItems.clear();
  // Children without an ExplainItem are skipped; the order of the rest decides which idiom each
  // one shows.
  if (engine::Node* row = engine::RequireChild(this, "WindowContent/Explains"))
    for (auto& child : row->children())
      if (auto* item = child->GetComponent<ExplainItem>()) explainItems.push_back(item);
  if (overEffect) overEffect->SetActive(false);
}

void GameEndWindow::OnInit() {
  if (Next) Next->onClick.AddListener([this] { NextHandler(); });
  if (Return) Return->onClick.AddListener([this] { ReturnHandler(); });
  wait = 0.1f;
}

void GameEndWindow::OnShow(const UIEventData& data) {
  // Keeps the address of the caller's record, not a copy; this class reads it during OnShow. With
  // a record of another type the cast gives null: the explanation items are all hidden, but the
  // reward and the level advance below still happen.
  gameEndWindowData = dynamic_cast<const GameEndWindowData*>(&data);
  if (!gameEndWindowData) engine::Log::Error("GameEndWindow: shown without the level's idioms");

  // 1. The completed level (NextLevel has not run yet) and the finishing sound.
  if (Next) Next->SetInteractable(true);
  // Has to come before NextLevel below, or the title would name the level that follows.
  if (Level) Level->SetText(Format("第{0}关", Main::instance ? Main::instance->reallevelId : 0));
  PuzzleNeeds::Get().PlaySound("finish");

  // 2. One explanation item per idiom of the level; the rest are hidden.
  for (size_t i = 0; i < explainItems.size(); ++i) {
    ExplainItem* item = explainItems[i];
    const bool has = gameEndWindowData && i < gameEndWindowData->idioms.size();
    // With 5 idioms and 8 items, items 0 to 4 are filled and 5 to 7 hidden. Idioms beyond the last
    // item get no explanation.
    item->node()->SetActive(has);
    if (has) {
      const Word& word = gameEndWindowData->idioms[i].wordData;
      item->Show(word.id, word.word);
    }
  }

  // 3. The reward, 4. the level advance.
  goldReward = kIngotsPerIdiom * (IdiomManager::Instance ? IdiomManager::Instance->GetWordsCount() : 0);
  if (GoldRewardText) GoldRewardText->SetText(Format("{0}", goldReward));
  // The amount comes from the board's word count, not from the record: 6 idioms pay 6 * 4 = 24,
  // and without a board it is 0. The payment belongs to the showing itself, so a second OnShow
  // pays again.
  if (Main::instance && Main::instance->coinsSystem) Main::instance->coinsSystem->BuyCoins(goldReward);
  if (Main::instance) Main::instance->NextLevel();

  // 5. The entrance.
  if (Content) {
    // The resting place is read once, before the panel is first moved. Read again at a later
    // opening, it could be a point halfway through a drop, and the panel would settle there.
    if (!homeKnown_) {
      homeKnown_ = true;
      contentHome_ = Content->localPosition();
    }
    engine::DOTween::Kill(Content);
    Content->SetLocalPosition({contentHome_.x, contentHome_.y + kDrop, 0});
  }
  if (fan) {
    engine::DOTween::Kill(fan);
    fan->SetFillAmount(0);
  }
  if (overEffect) overEffect->SetActive(false);
  // Steps run one after another: 0.1 s wait, 0.8 s drop, the ad at 0.9 s, the fan until 1.15 s,
  // then the decoration. A missing panel or fan drops its step and the later ones move up.
  engine::Sequence entrance = engine::DOTween::Sequence().SetLink(this);
  entrance.AppendInterval(wait);
  if (Content)
    entrance.Append(
        engine::DOLocalMove(Content, {contentHome_.x, contentHome_.y, 0}, kDropDuration).SetEase(curve));
  // 6. The native ad, placed once the panel that holds its area has landed (placed during the drop it
  // would be measured 1500 units too high and show over the top of the screen).
  entrance.AppendCallback([this] {
    // The window may have been closed during the drop; an ad shown then would come after OnHide
    // and stay up without its window.
    if (node()->activeInHierarchy()) FlowNeeds::Get().ShowNative(native, kNativePlacement);
  });
  if (fan) entrance.Append(engine::DOFillAmount(fan, 1.f, kFanDuration));
  engine::Node* effect = overEffect;
  entrance.AppendCallback([effect] {
    if (effect) effect->SetActive(true);
  });
}

void GameEndWindow::OnHide() {
  FlowNeeds::Get().HideNative();
}

void GameEndWindow::NextHandler() {
  // Without a life the window stays open and Next stays enabled, so the player can press it again
  // after visiting the shop. The level end is not counted on this path.
  if (!Main::instance || !Main::instance->LevelLives()) {
    if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::BuyLivesWindow, nullptr);
    return;
  }
  // Blocks a second press while the life is flying, which would ask for another life and start the
  // level twice. The next OnShow enables the button again.
  if (Next) Next->SetInteractable(false);
  FlowNeeds::Get().CPADCount();
  // Run when the life arrives, or at once without a bar or button. OnShow has already advanced the
  // level, so StartFillingGame loads the new one.
  auto next = [this] {
    if (GameScene::Instance) GameScene::Instance->StartFillingGame();
    Close();
  };
  if (buyLivesBar && Next)
    buyLivesBar->MoveLive(Next->node()->worldPosition(), next);
  else
    next();
}

void GameEndWindow::ReturnHandler() {
  // The level was advanced in OnShow, so leaving here keeps the progress.
  FlowNeeds::Get().CPADCount();
  if (ScenesManager::Instance) ScenesManager::Instance->CloseFillGameScene();
  Close();
}

void GameEndWindow::Close() {
  if (overEffect) overEffect->SetActive(false);
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::GameEndWindow);
}
