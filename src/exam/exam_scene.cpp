/*
 * Drives the exam's entry panel and hands over to ExamManager once an attempt is spent. Show is
 * the refresh: it deals with the daily preview, brings Main::examCount up to date and only then
 * prints it, so its order matters. The attempts left live in Main and are written to the key-value
 * store, while times kept through DailyReset decide when a new day begins. The buttons respond
 * only after Init.
 */
#include "exam/exam_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "exam/daily_reset.hpp"
#include "exam/exam_manager.hpp"
#include "exam/exam_needs.hpp"
#include "exam/tips_window.hpp"
#include "player/game_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "util/text_format.hpp"
#include "windows/ui_manager.hpp"

ExamScene* ExamScene::Instance = nullptr;

void ExamScene::Awake() {
  Instance = this;
  EnsureRefs();
}

void ExamScene::EnsureRefs() {
  // bound_ is set only once there is a node, so a call made too early leaves the search to a later
  // one; Awake and Init may come in either order.
  if (bound_ || !node()) return;
  bound_ = true;
  Home = engine::RequireChild<engine::Button>(this, "Top/Home");
  StartExam = engine::RequireChild<engine::Button>(this, "Entry/StartExam");
  ExamCountText = engine::RequireChild<engine::Text>(this, "Entry/StartExam/ExamCountText");
}

void ExamScene::OnDestroy() {
  // Another panel may have taken over Instance, and its pointer must survive this one's end.
  if (Instance == this) Instance = nullptr;
}

void ExamScene::Init() {
  if (initialized_) return;
  initialized_ = true;
  EnsureRefs();
  if (Home) Home->onClick.AddListener([this] { HomeHandler(); });
  if (StartExam) StartExam->onClick.AddListener([this] { StartExamHandler(); });
}

void ExamScene::Show() {
  ShowRewardPreview();
  ExamCount();
  if (StartExam) StartExam->node()->SetActive(true);
  const int count = Main::instance ? Main::instance->examCount : 0;
  if (ExamCountText) ExamCountText->SetText(Format("今天还有<color=#E6FF17>{0}</color>次机会", count));
  if (ExamManager::Instance)
    ExamManager::Instance->Show();
  else
    engine::Log::Error("ExamScene: there is no exam engine to show");
}

void ExamScene::ShowRewardPreview() {
  if (DailyReset::Has(kRewardPreviewKey) && !DailyReset::IsNewDaySince(kRewardPreviewKey)) return;
  TipsWindowData.type = TipsType::RewardPreview;
  DailyReset::StoreNow(kRewardPreviewKey);
  // TipsWindow::OnShow keeps a pointer to the record it gets, so a member is passed rather than a
  // local.
  if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::TipsWindow, &TipsWindowData);
}

void ExamScene::ExamCount() {
  if (!Main::instance) {
    engine::Log::Error("ExamScene: there is no player state to count the attempts");
    return;
  }
  // Without a stored first attempt there is no day to compare with, and the count in Main stands.
  if (!DailyReset::Has(kExamFirstTimeKey)) return;
  if (DailyReset::IsNewDaySince(kExamFirstTimeKey))
    Main::instance->RestExamCount();
  else
    Main::instance->examCount = engine::KeyValueStore::Default().GetInt(Main::kExamCountKey);
}

void ExamScene::HomeHandler() {
  if (GameplayConstants::IsExam) {
    TipsWindowData.type = TipsType::ExitExam;
    if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::TipsWindow, &TipsWindowData);
    return;
  }
  ExamNeeds::Get().CloseExamGameScene();
}

void ExamScene::StartExamHandler() {
  Main* main = Main::instance;
  if (!main) {
    engine::Log::Error("ExamScene: there is no player state to spend an attempt");
    return;
  }
  if (main->examCount <= 0) {
    GameNeeds::Get().ShowTips(kNoAttemptTips);
    return;
  }
  if (!ExamManager::Instance || !ExamManager::Instance->HasQuestionToAsk()) {
    engine::Log::Error(
        "ExamScene: no exam question can be asked (none names an idiom of the dictionary); "
        "the exam does not start");
    GameNeeds::Get().ShowTips(kNoQuestionTips);
    return;
  }
  // Only a full allotment stores the time, so the test must precede the decrement: with three
  // attempts, 3 stores it and becomes 2, while 2 and 1 leave it alone.
  if (main->examCount == GameplayConstants::ExamCount) DailyReset::StoreNow(kExamFirstTimeKey);
  if (StartExam) StartExam->node()->SetActive(false);
  main->examCount -= 1;
  engine::KeyValueStore::Default().SetInt(Main::kExamCountKey, main->examCount);
  if (ExamManager::Instance) ExamManager::Instance->ShowExam();
}
