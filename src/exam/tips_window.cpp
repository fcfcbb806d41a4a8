/*
 * Shows one content panel at a time and carries out what its buttons promise. Awake collects the
 * nodes, OnInit maps the panels by name and connects the buttons, and OnShow picks the panel from
 * the record's type. That type stays in curType and later decides what WindowClose does besides
 * hiding: back to the exam's entry, out of the exam screen, or nothing more. Rewards go to Main's
 * systems and the key-value store; those behind a video are granted in its callback.
 */
#include "exam/tips_window.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "exam/daily_reset.hpp"
#include "exam/exam_manager.hpp"
#include "exam/exam_needs.hpp"
#include "exam/exam_scene.hpp"
#include "player/coins_system.hpp"
#include "player/game_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "util/text_format.hpp"
#include "windows/ui_manager.hpp"

namespace {

// The order matters: Panel indexes this table with the numeric TipsType and sends value 5 to index
// 4.
constexpr const char* kPanelNames[] = {"ExamWin", "ExamFail", "ExitExam", "OnlineReward", "RewardPreview"};
const std::string kContents = "WindowContent/Contents/";

// Splits UTF-8 text into characters by the high bits of each lead byte: 0xE4 shifted right by 4 is
// 0xE, so that byte and the next two form one piece, while an ASCII letter stands alone. A byte
// that fits no lead pattern becomes a piece of its own, so the loop moves on even in malformed
// text.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text becomes a shorter last piece.
    if (i + n > text.size()) n = text.size() - i;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

void TipsWindow::Awake() {
  WindowBase::Awake();
  // The lists below are appended to, so a second pass would double the panels and the word slots.
  if (bound_) return;
  bound_ = true;
  if (engine::Node* contents = engine::RequireChild(this, "WindowContent/Contents"))
    for (const auto& child : contents->children()) TipsContents.push_back(child.get());
  CloseBtn = engine::RequireChild<engine::Button>(this, "WindowContent/CloseBtn");
  CollectBtn = engine::RequireChild<engine::Button>(this, kContents + "ExamWin/CollectBtn");
  DoubleCollectBtn = engine::RequireChild<engine::Button>(this, kContents + "ExamWin/DoubleCollectBtn");
  Revive = engine::RequireChild<engine::Button>(this, kContents + "ExamFail/Revive");
  Expl = engine::RequireChild<engine::Text>(this, kContents + "ExamFail/Expl");
  // Slots are pushed in the order Word1 to Word4, so words[i] belongs to character i; OnShow skips
  // a null slot without shifting the others.
  for (int i = 1; i <= 4; ++i)
    words.push_back(engine::RequireChild<engine::Text>(
        this, kContents + "ExamFail/Words/Word" + std::to_string(i) + "/Text"));
  CancelBtn = engine::RequireChild<engine::Button>(this, kContents + "ExitExam/CancelBtn");
  ConfirmBtn = engine::RequireChild<engine::Button>(this, kContents + "ExitExam/ConfirmBtn");
  OnlineRewardConfirmBtn =
      engine::RequireChild<engine::Button>(this, kContents + "OnlineReward/OnlineRewardConfirmBtn");
  OnlineRewardCount = engine::RequireChild<engine::Text>(this, kContents + "OnlineReward/OnlineRewardCount");
  RewardPreviewBtn = engine::RequireChild<engine::Button>(this, kContents + "RewardPreview/RewardPreviewBtn");
}

void TipsWindow::OnInit() {
  TipsDictionary.clear();
  for (engine::Node* panel : TipsContents) TipsDictionary[panel->name()] = panel;
  for (const char* name : kPanelNames)
    if (!TipsDictionary.count(name)) engine::ReportMissingReference(node(), kContents + name, {});
  // One helper for all the buttons: it takes a member function pointer and ignores a null button,
  // so a missing one costs only its own action.
  auto connect = [this](engine::Button* button, void (TipsWindow::*handler)()) {
    if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  connect(CloseBtn, &TipsWindow::WindowClose);
  connect(CollectBtn, &TipsWindow::CollectHandler);
  connect(DoubleCollectBtn, &TipsWindow::DoubleCollectHandler);
  connect(Revive, &TipsWindow::ReviveHandler);
  // Cancel takes the plain close: WindowClose would see ExitExam in curType and leave the exam
  // screen.
  connect(CancelBtn, &TipsWindow::WindowCloseBase);
  connect(ConfirmBtn, &TipsWindow::ConfirmHandler);
  connect(OnlineRewardConfirmBtn, &TipsWindow::OnlineRewardHandler);
  connect(RewardPreviewBtn, &TipsWindow::RewardPreviewHandler);
}

engine::Node* TipsWindow::Panel(TipsType type) const {
  const int i = static_cast<int>(type);
  // This range check keeps the table lookup below in bounds; lives has no panel of its own.
  if (type == TipsType::lives || i < 0 || i > static_cast<int>(TipsType::RewardPreview)) return nullptr;
  auto it = TipsDictionary.find(kPanelNames[i == 5 ? 4 : i]);
  return it == TipsDictionary.end() ? nullptr : it->second;
}

void TipsWindow::ShowPanel(const std::string& name) {
  // Only the panel of the current showing is visible, also when a showing replaces another at once.
  for (auto& [panelName, panel] : TipsDictionary) panel->SetActive(panelName == name);
}

void TipsWindow::OnShow(const UIEventData& data) {
  // A record of another type is refused before any state changes, so the previous curType and
  // panel stay.
  const auto* record = dynamic_cast<const TipsWindowData*>(&data);
  if (!record) {
    engine::Log::Error("TipsWindow: shown with a record that is not a TipsWindowData");
    return;
  }
  tipsWindowData = record;
  curType = record->type;
  // The exit question is answered with its own two buttons: the round close button, which leaves a
  // result, would leave the exam screen here.
  if (CloseBtn) CloseBtn->node()->SetActive(curType != TipsType::ExitExam);
  switch (curType) {
    case TipsType::ExamWin:
      ShowPanel("ExamWin");
      break;
    case TipsType::ExamFail: {
      // Start of the quick-revive period, which ReviveHandler measures against the moment of the
      // press.
      openTime = engine::Time::time();
      ShowPanel("ExamFail");
      if (Expl) Expl->SetText("解释：" + record->expl);
      wordChars = Characters(record->content);
      // Every slot is written, so nothing remains from an earlier idiom: three characters leave
      // the fourth slot blank, and a fifth character would not be shown.
      for (size_t i = 0; i < words.size(); ++i)
        if (words[i]) words[i]->SetText(i < wordChars.size() ? wordChars[i] : std::string());
      break;
    }
    case TipsType::ExitExam:
      ShowPanel("ExitExam");
      break;
    case TipsType::OnlineReward:
      ShowPanel("OnlineReward");
      RefreshOnlineCount();
      break;
    case TipsType::RewardPreview:
      ShowPanel("RewardPreview");
      break;
    case TipsType::lives:
      ShowPanel("");
      break;
  }
}

void TipsWindow::RefreshOnlineCount() {
  const int count = Main::instance ? Main::instance->OnlineRewardCount : 0;
  if (OnlineRewardCount) OnlineRewardCount->SetText(Format("今日剩余领取次数：{0}", count));
}

// Closes without touching the exam, whatever curType says; the handlers that must not leave a
// result or the exam screen call this one.
void TipsWindow::WindowCloseBase() {
  for (engine::Node* panel : TipsContents)
    if (panel->activeSelf()) panel->SetActive(false);
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::TipsWindow);
}

void TipsWindow::WindowClose() {
  if (curType == TipsType::ExamWin || curType == TipsType::ExamFail) {
    if (ExamScene::Instance)
      ExamScene::Instance->Show();
    else
      engine::Log::Error("TipsWindow: there is no exam screen to return to");
  } else if (curType == TipsType::ExitExam) {
    ExamNeeds::Get().CloseExamGameScene();
  }
  WindowCloseBase();
}

// The factor m scales all three parts: 2 gives 4 lives, 1000 coins and 2 hint props. Without Main
// nothing is granted and no toast appears, while a missing lives or coins system skips only its
// own part.
void TipsWindow::ExamReward(int m) {
  Main* main = Main::instance;
  if (!main) {
    engine::Log::Error("TipsWindow: there is no player state to reward");
    return;
  }
  if (main->livesSystem) main->livesSystem->AddLife(kRewardLives * m);
  if (main->coinsSystem) main->coinsSystem->BuyCoins(kRewardCoins * m);
  auto& store = engine::KeyValueStore::Default();
  // Hint props are kept in the store alone, under the key BuyBoosterButton reads and spends from.
  store.SetInt(GameplayConstants::TipsKey, store.GetInt(GameplayConstants::TipsKey) + kRewardTips * m);
  GameNeeds::Get().ShowTips(kCollectedTips);
}

void TipsWindow::CollectHandler() {
  ExamReward(1);
  WindowClose();
}

void TipsWindow::DoubleCollectHandler() {
  ExamReward(2);
  WindowClose();
}

void TipsWindow::ReviveHandler() {
  // Taken at the press, not when the video closes, so its length does not count: a failure shown
  // at 100 s and a press at 104 s give 4 s, within the limit of 5.
  reviveTime = engine::Time::time();
  std::weak_ptr<void> life = LifeToken();
  ExamNeeds::Get().ShowRewardVideo(kReviveVideoKey, [this, life] {
    // The window may be gone by the time the video closes, so the token is tested before any
    // member is used.
    if (life.expired()) return;
    if (reviveTime - openTime <= kQuickReviveSeconds && ExamManager::Instance)
      ExamManager::Instance->AddTime();
    if (ExamManager::Instance)
      ExamManager::Instance->Revive();
    else
      engine::Log::Error("TipsWindow: there is no exam to revive");
    // The exam goes on, so only the window closes; WindowClose would return the exam screen to its
    // entry state.
    WindowCloseBase();
  });
}

void TipsWindow::ConfirmHandler() {
  // curType is ExitExam while this button is visible, so WindowClose leaves the exam screen.
  WindowClose();
}

void TipsWindow::OnlineRewardHandler() {
  Main* main = Main::instance;
  if (!main) {
    engine::Log::Error("TipsWindow: there is no player state for the online box");
    return;
  }
  if (main->OnlineRewardCount <= 0) {
    GameNeeds::Get().ShowTips(kNoBoxTips);
    return;
  }
  std::weak_ptr<void> life = LifeToken();
  ExamNeeds::Get().ShowRewardVideo(kOnlineVideoKey, [this, life] {
    // Main is looked up again because the player state may have changed or gone while the video
    // ran.
    Main* main = Main::instance;
    if (life.expired() || !main) return;
    // Only the first box of a full allotment stores the time, so this comes before the decrement:
    // with five boxes, 5 stores it and becomes 4, and 4 does not.
    if (main->OnlineRewardCount == GameplayConstants::OnlineRewardCount)
      DailyReset::StoreNow(kOnlineFirstTimeKey);
    main->OnlineRewardCount -= 1;
    engine::KeyValueStore::Default().SetInt(kOnlineCountKey, main->OnlineRewardCount);
    if (main->coinsSystem) main->coinsSystem->BuyCoins(kOnlineRewardCoins);
    GameNeeds::Get().ShowTips("恭喜你获得 元宝x" + std::to_string(kOnlineRewardCoins));
    RefreshOnlineCount();
  });
}

void TipsWindow::RewardPreviewHandler() {
  WindowCloseBase();
}
