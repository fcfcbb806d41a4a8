/*
 * Connects the main screen's buttons to their handlers and keeps its texts in step with Main.
 * Awake finds the nodes, Start subscribes UpdateShow to Main and adds the listeners, and OnDestroy
 * ends the subscription. A press on the start button passes the dictionary and lives checks, then
 * goes through the lives bar to ScenesManager; the button stays disabled until Show is called. For
 * a promotion, OpenUpgrade shows the claim button, which opens the congratulations window, whose
 * confirm callback calls Main's Upgrade.
 */
#include "flow/main_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "flow/flow_needs.hpp"
#include "flow/scenes_manager.hpp"
#include "player/buy_lives_bar.hpp"
#include "player/game_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "puzzle/generator.hpp"
#include "util/text_format.hpp"
#include "windows/ui_manager.hpp"

MainScene* MainScene::Instance = nullptr;

namespace {

void Connect(engine::Button* button, std::function<void()> handler) {
  // A child that wasn't found leaves a null button; it is skipped here so that the other buttons
  // still get their handlers.
  if (button) button->onClick.AddListener(std::move(handler));
}

// A button's object follows its feature switch; it is touched only when they differ.
void Follow(engine::Node* button, bool flag) {
  if (button && button->activeSelf() != flag) button->SetActive(flag);
}

engine::Node* NodeOf(engine::Component* c) {
  // Lets Update pass a button that may be null straight to Follow, which ignores a null node.
  return c ? c->node() : nullptr;
}

}  // namespace

void MainScene::Awake() {
  Instance = this;
  SettingPopup = engine::RequireChild(this, "SettingPopup");
  SettingBtn = engine::RequireChild<engine::Button>(this, "SettingBtn");
  startFillGame = engine::RequireChild<engine::Button>(this, "startFillGame");
  Upgrade = engine::RequireChild<engine::Button>(this, "Upgrade");
  FameBtn = engine::RequireChild<engine::Button>(this, "FameBtn");
  RankBtn = engine::RequireChild<engine::Button>(this, "RankBtn");
  ExamBtn = engine::RequireChild<engine::Button>(this, "ExamBtn");
  OtherButton = engine::RequireChild<engine::Button>(this, "OtherButton");
  Level = engine::RequireChild<engine::Text>(this, "Level");
  UpgradeProgress = engine::RequireChild<engine::Text>(this, "UpgradeProgress");
  WheelButton = engine::RequireChild(this, "WheelButton");
  OnlineRewardBtn = engine::RequireChild(this, "OnlineRewardBtn");
  livesBar = engine::RequireChild<BuyLivesBar>(this, "TopBar/LivesBar");
}

void MainScene::Start() {
  if (Main::instance) {
    // The token tells OnDestroy whether the Main subscribed to here is still alive; the
    // subscription number alone couldn't show that.
    mainToken_ = Main::instance->LifeToken();
    subscription_ = Main::instance->Subscribe([this] { UpdateShow(); });
  } else {
    engine::Log::Error("MainScene: no Main to follow the level from");
  }
  Connect(startFillGame, [this] { StartFillGameHandler(); });
  Connect(Upgrade, [this] { OpenCongratulationsWindow(); });
  Connect(SettingBtn, [this] { SettingPopupSwitch(); });
  Connect(FameBtn, [this] { FameBtnHandler(); });
  Connect(RankBtn, [this] { RankBtnHandler(); });
  Connect(OtherButton, [this] { OtherButtonHandler(); });
  // The confirm callback is set once here, before any press can hand the data to the window.
  congratulationsWindowData.confirm = [this] { OpenUpgradeHandler(); };
  // The settings panel closes with its own button as well as with the settings button.
  if (SettingPopup)
    if (engine::Node* close = SettingPopup->Find("CloseButton"))
      Connect(close->GetComponent<engine::Button>(), [this] { SettingPopupSwitch(); });
  if (livesBar)
    if (engine::Node* add = livesBar->node()->Find("Add"))
      if (auto* button = add->GetComponent<engine::Button>()) {
        // The listener captures a copy of the bar's pointer, so it doesn't go through this
        // MainScene when it runs.
        BuyLivesBar* bar = livesBar;
        button->onClick.AddListener([bar] { bar->OnBuyClick(); });
      }
  // Fills the texts for the current level now, without waiting for Main to report a change.
  UpdateShow();
  engine::Log::Infof("main screen ready, {:.0f} ms after the engine started",
                     engine::Time::realtimeSinceStartup() * 1000.0);
}

void MainScene::OnDestroy() {
  // If Start found no Main, the token is empty and counts as expired, so the default subscription
  // number 0 is never passed to Unsubscribe.
  if (Main::instance && !mainToken_.expired()) Main::instance->Unsubscribe(subscription_);
  if (Instance == this) Instance = nullptr;
}

void MainScene::Update() {
  // The switches are read again every frame, so a change made while the screen is open shows
  // without a notification.
  Follow(WheelButton, GameplayConstants::isOpenWheel);
  Follow(NodeOf(OtherButton), GameplayConstants::isOpenOther);
  Follow(NodeOf(RankBtn), GameplayConstants::isOpenRank);
  Follow(NodeOf(ExamBtn), GameplayConstants::isOpenExam);
  Follow(OnlineRewardBtn, GameplayConstants::isOpenOnline);
}

void MainScene::UpdateShow() {
  const int level = Main::instance ? Main::instance->reallevelId : 1;
  if (Level) Level->SetText(Format("第{0}关", level));
  // A result of -1 means there is no number to show, and the progress text is hidden. With level 7
  // and a result of 3 the texts read 第7关 and 还差3关可以升官加爵.
  const int n = FlowNeeds::Get().GetDiffer(level);
  if (!UpgradeProgress) return;
  if (n != -1)
    UpgradeProgress->SetText(Format("还差<color=#9CFF27>{0}</color>关可以升官加爵", n));
  else if (UpgradeProgress->node()->activeSelf())
    UpgradeProgress->node()->SetActive(false);
}

void MainScene::Show() {
  // Undoes the disabling done in StartFillGameHandler; ScenesManager calls this after it closes a
  // panel.
  if (startFillGame) startFillGame->SetInteractable(true);
}

void MainScene::OpenUpgrade() {
  UpgradeState(true);
}

void MainScene::UpgradeState(bool state) {
  // The two objects get opposite states, so the claim button and the progress text aren't shown
  // together by this call.
  if (Upgrade) Upgrade->node()->SetActive(state);
  if (UpgradeProgress) UpgradeProgress->node()->SetActive(!state);
}

void MainScene::StartFillGameHandler() {
  // Without the dictionary a level would show an empty board: refuse before a life is paid.
  if (!Generator::Instance || !Generator::Instance->HasDictionary()) {
    // The log gets this error once per MainScene, while the player sees the toast on every press.
    if (!noDictionaryLogged_) {
      noDictionaryLogged_ = true;
      engine::Log::Error("MainScene: the idiom dictionary is missing or unreadable; levels are not opened");
    }
    GameNeeds::Get().ShowTips(kNoDictionaryText);
    return;
  }
  // LevelLives comes after the dictionary check and before the button is disabled: a refusal
  // leaves the button usable for another try.
  if (!Main::instance || !Main::instance->LevelLives()) {
    GameNeeds::Get().ShowTips(kNoLivesText);
    return;
  }
  // Blocks a second press while the life is still flying, which would run LevelLives again for the
  // same start.
  if (startFillGame) startFillGame->SetInteractable(false);
  // Captures nothing and looks up ScenesManager only when it runs, so it doesn't depend on this
  // MainScene still being there when the flight ends.
  auto open = [] {
    if (ScenesManager::Instance) ScenesManager::Instance->OpenFillGameScene();
  };
  // The flight needs both the bar and a target position; if either is missing the panel opens at
  // once.
  if (livesBar && startFillGame)
    livesBar->MoveLive(startFillGame->node()->worldPosition(), open);
  else
    open();
}

void MainScene::OpenCongratulationsWindow() {
  // The window receives the address of a member, not of a local variable, so the data outlives
  // this call and lasts as long as this MainScene.
  if (UIManager::Instance)
    UIManager::Instance->ShowWindow(WindowType::CongratulationsWindow, &congratulationsWindowData);
  // Runs even without a UIManager: the claim button goes away and the progress text returns.
  UpgradeState(false);
}

void MainScene::SettingPopupSwitch() {
  if (SettingPopup) SettingPopup->SetActive(!SettingPopup->activeSelf());
}

void MainScene::FameBtnHandler() {
  if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::FameWindow, nullptr);
}

void MainScene::RankBtnHandler() {
  // While PlayId is -1 the rank window isn't opened and the player gets the network message
  // instead.
  if (GameplayConstants::PlayId == -1) {
    GameNeeds::Get().ShowTips(kNetworkText);
    return;
  }
  if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::RankWindow, nullptr);
}

void MainScene::OtherButtonHandler() {
  // The local variable may share the namespace's name: before :: the compiler looks only for
  // namespaces and types, so engine::Engine still resolves.
  if (auto* engine = engine::Engine::Current()) engine->LoadScene("Home");
}

void MainScene::OpenUpgradeHandler() {
  if (Main::instance) Main::instance->Upgrade();
}
