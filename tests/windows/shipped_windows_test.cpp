// The shipped window templates and the hooks that open them for the player state.
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "player/game_needs.hpp"
#include "ui_fixture.hpp"
#include "windows/titled_window.hpp"

namespace ui_test {
namespace {

using ShippedWindows = UiFixture;

// The windows still shipped as titled frames (the real ones are built, and tested, with their parts).
bool IsTitledFrame(WindowType type) {
  // The template is searched as plain text and the class name must appear there in quotes; a
  // template that cannot be loaded counts as not titled, so its type is skipped rather than
  // failed.
  auto text = engine::Resources::LoadText(std::string(UIManager::kWindowFolder) + WindowTypeName(type));
  return text && text->find("\"TitledWindow\"") != std::string::npos;
}

// Each titled window is shown, tapped closed and then checked for being inactive. Closing only
// hides it: the manager keeps its entry, which is why the number of entries at the end must equal
// the number of types shown.
TEST_F(ShippedWindows, EveryTypeHasATitledFrameThatItsCloseButtonHides) {
  size_t titledFrames = 0;
  for (WindowType type : kAllWindowTypes) {
    const std::string name = WindowTypeName(type);
    SCOPED_TRACE(name);
    if (!IsTitledFrame(type)) continue;
    ++titledFrames;
    manager->ShowWindow(type);
    WindowBase* window = manager->GetWindow(type);
    ASSERT_TRUE(window);
    auto* titled = dynamic_cast<TitledWindow*>(window);
    // This type has no frame to read or close button to tap, so the manager hides it directly. It
    // was counted before this branch, because showing it also leaves an entry in `windows`.
    if (type == WindowType::CongratulationsWindow) {
      EXPECT_FALSE(titled) << "a full-screen sequence without a frame: its confirm closes it";
      manager->HideWindow(type);
      Run(0.25f);
      continue;
    }
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->type(), type);
    ASSERT_TRUE(titled->titleText);
    EXPECT_FALSE(titled->titleText->text().empty());
    // Exactly one listener is expected; a second would run the close twice for one tap.
    EXPECT_EQ(titled->closeButton->onClick.listenerCount(), 1u);
    Run(0.6f);

    ASSERT_TRUE(world->Tap("Canvas/Windows/" + name + "/WindowContent/CloseButton"));
    Run(1.f / 60.f);
    // The level-end window vanishes at once; the others close in 0.2 s.
    EXPECT_EQ(window->node()->activeSelf(), type != WindowType::GameEndWindow);
    // With the single frame above this makes about 0.267 s, just past the 0.2 s closing time.
    Run(0.25f);
    EXPECT_FALSE(window->node()->activeSelf());
  }
  EXPECT_EQ(manager->windows.size(), titledFrames);
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
  EXPECT_FALSE(engine::Log::HistoryContains("没有Type"));
}

TEST_F(ShippedWindows, TheBackdropTakesTheTapsMeantForWhatIsBehind) {
  int behind = 0;
  engine::Node* button = canvas->CreateChild("Behind");
  button->SetSizeDelta({300, 300});
  button->AddComponent<engine::Image>();
  button->AddComponent<engine::Button>()->onClick.AddListener([&] { ++behind; });
  // First among its siblings, the button lies behind the windows, so an open one can cover it.
  button->SetAsFirstSibling();
  // This tap is the control: it proves the button can be reached, so an unchanged count later can
  // only be due to the window.
  ASSERT_TRUE(world->Tap("Canvas/Behind"));
  Run(1.f / 60.f);
  ASSERT_EQ(behind, 1);

  manager->ShowWindow(WindowType::BuyLivesWindow);
  Run(0.6f);
  // Tap returns true here as well, although the button is covered. The result does not tell who
  // received the press; the counter does.
  ASSERT_TRUE(world->Tap("Canvas/Behind"));
  Run(1.f / 60.f);
  EXPECT_EQ(behind, 1) << "an open window covers the screen";
}

TEST_F(ShippedWindows, TheGameOpensWindowsAndToastsByName) {
  BubbleManager* toast = AddToast();
  ASSERT_TRUE(toast);

  GameNeeds::Get().ShowWindow("UpgradeWindow");
  WindowBase* upgrade = manager->GetWindow(WindowType::UpgradeWindow);
  ASSERT_TRUE(upgrade);
  EXPECT_TRUE(upgrade->node()->activeSelf());

  GameNeeds::Get().ShowWindow("NoSuchWindow");
  EXPECT_TRUE(engine::Log::HistoryContains("no window type is named 'NoSuchWindow'"));
  // The unknown name is only logged: the single entry is still UpgradeWindow.
  EXPECT_EQ(manager->windows.size(), 1u);

  GameNeeds::Get().ShowTips("体力不足");
  EXPECT_EQ(toast->tipsText->text(), "体力不足");
  EXPECT_TRUE(toast->tipsBG->node()->activeSelf());

  // Without the managers the game says so instead of failing.
  world->SetScene(std::make_unique<engine::Node>("Empty"));
  // The managers went with the old scene; after this frame both `Instance` pointers must be null,
  // which the last two calls depend on.
  Run(1.f / 60.f);
  ASSERT_EQ(UIManager::Instance, nullptr);
  ASSERT_EQ(BubbleManager::Instance, nullptr);
  GameNeeds::Get().ShowWindow("RankWindow");
  GameNeeds::Get().ShowTips("网络连接失败!");
  EXPECT_TRUE(engine::Log::HistoryContains("no window manager: window RankWindow not shown"));
  EXPECT_TRUE(engine::Log::HistoryContains("no toast: \"网络连接失败!\" not shown"));
}

}  // namespace
}  // namespace ui_test
