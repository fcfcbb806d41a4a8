// The window manager: creation from templates, the show hooks, drawing order and the standard opening
// and closing animations, over probe windows that record what they are asked to do.
#include "windows/ui_manager.hpp"

#include <algorithm>

#include "engine/tween/dotween.hpp"
#include "ui_fixture.hpp"
#include "windows/tips_window_data.hpp"

namespace ui_test {
namespace {

// A window that writes down its hooks, and whether its references were there when OnInit ran.
class ProbeWindow : public engine::ComponentT<ProbeWindow, WindowBase> {
 public:
  // Both references must be set before this hook runs. If either is null, a different text is
  // recorded, so a test comparing `calls` with "OnInit" fails and shows the reason.
  void OnInit() override {
    calls.push_back(canvasGroup && WindowContent ? "OnInit" : "OnInit without references");
  }
  void OnShow() override { calls.push_back("OnShow()"); }
  // Keeps only the caller's address and does not read through it, so a test can tell the original
  // record from a copy. The pointer is good only while the caller's record lives.
  void OnShow(const UIEventData& data) override {
    record = &data;
    calls.push_back("OnShow(data)");
  }
  void OnHide() override { calls.push_back("OnHide"); }

  // Hooks in the order they ran. Tests clear it before a step, so that the next comparison covers
  // that step alone.
  std::vector<std::string> calls;
  const UIEventData* record = nullptr;
};

// The smallest window the animations can work on: a CanvasGroup to fade and a child to scale. That
// child is looked up by the name "WindowContent", so renaming it here would leave the reference
// null. No opacity or scale is given, and the level-end test counts on both being 1.
constexpr const char* kProbeTemplate = R"({
  "stretch": true,
  "components": [{"type": "CanvasGroup"}, {"type": "ProbeWindow"}],
  "children": [
    {"name": "Backdrop", "stretch": true},
    {"name": "WindowContent", "size": [600, 600]}
  ]
})";

// Puts a probe behind several window types, so hook order and tween values can be checked without
// any real window's own logic.
class UIManagerTest : public UiFixture {
 protected:
  // The order matters: the base creates the world and the manager, the class must be registered
  // before a template naming "ProbeWindow" is instantiated, and the temporary folder must be set
  // before WriteResource builds paths under it.
  void SetUp() override {
    UiFixture::SetUp();
    engine::ClassRegistry::Get().Register<ProbeWindow>("ui_tests", "ProbeWindow");
    UseTemporaryResources();
    // Types left out here have no template in the folder. The bad-template test needs that for
    // WheelWindow and writes its own files for the others it uses.
    for (const char* name : {"RankWindow", "TipsWindow", "GameEndWindow", "FameWindow"})
      WriteResource(std::string("UI/Windows/") + name + ".json", kProbeTemplate);
  }

  // The cast is unchecked and holds because the templates used here carry a ProbeWindow. A type
  // without a window gives null, which callers can assert on.
  ProbeWindow* Probe(WindowType type) { return static_cast<ProbeWindow*>(manager->GetWindow(type)); }
};

TEST_F(UIManagerTest, FirstShowCreatesTheWindowOnceLaterShowsReuseIt) {
  EXPECT_EQ(UIManager::Instance, manager);
  manager->ShowWindow(WindowType::RankWindow);
  ProbeWindow* rank = Probe(WindowType::RankWindow);
  ASSERT_TRUE(rank);
  EXPECT_EQ(rank->calls, (std::vector<std::string>{"OnInit", "OnShow()"}));
  EXPECT_EQ(rank->node()->parent(), layer);
  EXPECT_EQ(rank->node()->name(), "RankWindow");
  EXPECT_TRUE(rank->node()->activeInHierarchy());

  // The probe does not look at the contents; what counts is that this object outlives the address
  // comparison below.
  TipsWindowData data;
  data.type = TipsType::ExamFail;
  rank->calls.clear();
  manager->ShowWindow(WindowType::RankWindow, &data);
  EXPECT_EQ(Probe(WindowType::RankWindow), rank) << "the same object is shown again";
  EXPECT_EQ(rank->calls, std::vector<std::string>{"OnShow(data)"}) << "no second OnInit, no OnShow()";
  EXPECT_EQ(rank->record, &data) << "the caller's record itself, not a copy";
  EXPECT_EQ(layer->childCount(), 1u);
  EXPECT_EQ(manager->windows.size(), 1u);
}

TEST_F(UIManagerTest, ShowingAVisibleWindowRunsItsHookAgainAndBringsItToTheFront) {
  manager->ShowWindow(WindowType::RankWindow);
  manager->ShowWindow(WindowType::TipsWindow);
  // Longer than the 0.5 s opening scale, so both windows are at rest before their order and values
  // are read.
  Run(0.6f);
  ProbeWindow* rank = Probe(WindowType::RankWindow);
  ProbeWindow* tips = Probe(WindowType::TipsWindow);
  EXPECT_EQ(layer->child(1), tips->node()) << "the latest shown is drawn last";
  ASSERT_FLOAT_EQ(Alpha(rank), 1.f);
  ASSERT_FLOAT_EQ(Scale(rank), 1.f);

  rank->calls.clear();
  manager->ShowWindow(WindowType::RankWindow);
  EXPECT_EQ(rank->calls, std::vector<std::string>{"OnShow()"});
  EXPECT_EQ(layer->child(1), rank->node());
  EXPECT_TRUE(tips->node()->activeSelf()) << "no modality: the other window stays open";
  // The opening tweens run again from full opacity and size: nothing flickers.
  for (int frame = 0; frame < 40; ++frame) {
    // 40 frames are about 0.67 s, past the end of both opening tweens, so a restart from 0 would
    // be caught in whichever frame it appeared.
    Run(1.f / 60.f);
    ASSERT_NEAR(Alpha(rank), 1.f, 1e-5f) << frame;
    ASSERT_NEAR(Scale(rank), 1.f, 1e-5f) << frame;
  }
}

TEST_F(UIManagerTest, WindowsFadeInAndGrowWithAnOvershoot) {
  manager->ShowWindow(WindowType::TipsWindow);
  ProbeWindow* w = Probe(WindowType::TipsWindow);
  // No frame has run yet, so the show call itself must have set both to 0; otherwise the full-size
  // window could flash for a frame.
  EXPECT_FLOAT_EQ(Alpha(w), 0.f);
  EXPECT_FLOAT_EQ(Scale(w), 0.f);

  // Halfway through the 0.2 s fade but only a fifth of the way through the 0.5 s scale. The wide
  // bounds leave room for the easing curves.
  Run(0.1f);
  EXPECT_GT(Alpha(w), 0.2f);
  EXPECT_LT(Alpha(w), 0.95f);
  EXPECT_GT(Scale(w), 0.3f);
  EXPECT_LT(Scale(w), 0.95f) << "the scale is still growing at 0.1 s";
  Run(0.1f);
  EXPECT_FLOAT_EQ(Alpha(w), 1.f) << "the fade takes 0.2 s";

  // The overshoot peaks somewhere between the samples at 0.2 s and 0.5 s, so the largest value
  // over the frames is kept; the end value alone would be 1 and hide it.
  float largest = 0;
  for (int frame = 0; frame < 18; ++frame) {  // 0.2 s .. 0.5 s
    Run(1.f / 60.f);
    largest = std::max(largest, Scale(w));
  }
  EXPECT_GT(largest, 1.05f) << "back-out passes the full size before settling";
  EXPECT_LT(largest, 1.15f);
  EXPECT_NEAR(Scale(w), 1.f, 1e-4f) << "settled at 0.5 s";
  EXPECT_NEAR(w->WindowContent->localScale().y, 1.f, 1e-4f);
}

TEST_F(UIManagerTest, HidingFadesAndShrinksThenDeactivatesAfterTheClosingTween) {
  manager->ShowWindow(WindowType::TipsWindow);
  Run(0.6f);
  ProbeWindow* w = Probe(WindowType::TipsWindow);
  w->calls.clear();

  manager->HideWindow(WindowType::TipsWindow);
  EXPECT_EQ(w->calls, std::vector<std::string>{"OnHide"});
  Run(0.1f);
  EXPECT_TRUE(w->node()->activeSelf()) << "still visible while it fades";
  EXPECT_GT(Alpha(w), 0.f);
  EXPECT_LT(Alpha(w), 1.f);
  EXPECT_GT(Scale(w), 0.f);
  EXPECT_LT(Scale(w), 1.f);
  // Brings the total to 0.19 s, just short of the 0.2 s tween; the next 0.02 s makes 0.21 s and
  // crosses its end.
  Run(0.09f);
  EXPECT_TRUE(w->node()->activeSelf());
  Run(0.02f);
  EXPECT_FALSE(w->node()->activeSelf()) << "inactive once the 0.2 s scale tween is done";
  EXPECT_FLOAT_EQ(Alpha(w), 0.f);
  EXPECT_FLOAT_EQ(Scale(w), 0.f);

  // Shown again, it opens from nothing like the first time, without a second OnInit.
  w->calls.clear();
  manager->ShowWindow(WindowType::TipsWindow);
  EXPECT_EQ(w->calls, std::vector<std::string>{"OnShow()"});
  EXPECT_TRUE(w->node()->activeSelf());
  Run(0.5f);
  EXPECT_FLOAT_EQ(Alpha(w), 1.f);
  EXPECT_NEAR(Scale(w), 1.f, 1e-4f);
}

TEST_F(UIManagerTest, ShowingAClosingWindowKeepsItOpen) {
  manager->ShowWindow(WindowType::FameWindow);
  Run(0.6f);
  manager->HideWindow(WindowType::FameWindow);
  Run(0.1f);
  // The close is half done here, with its deactivation due 0.1 s later. The following 0.6 s runs
  // well past that moment, so a callback left alive would switch the window off.
  manager->ShowWindow(WindowType::FameWindow);
  Run(0.6f);
  ProbeWindow* w = Probe(WindowType::FameWindow);
  EXPECT_TRUE(w->node()->activeSelf()) << "the pending deactivation was cancelled";
  EXPECT_FLOAT_EQ(Alpha(w), 1.f);
  EXPECT_NEAR(Scale(w), 1.f, 1e-4f);
}

TEST_F(UIManagerTest, TheLevelEndWindowAppearsAndVanishesAtOnce) {
  manager->ShowWindow(WindowType::GameEndWindow);
  ProbeWindow* w = Probe(WindowType::GameEndWindow);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->node()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(w), 1.f) << "opacity as its template has it";
  EXPECT_FLOAT_EQ(Scale(w), 1.f);
  EXPECT_FALSE(engine::DOTween::IsTweening(w->WindowContent));
  EXPECT_FALSE(engine::DOTween::IsTweening(w->canvasGroup));
  // Catches an animation that starts only on a later frame.
  Run(0.05f);
  EXPECT_FLOAT_EQ(Scale(w), 1.f);

  w->calls.clear();
  manager->HideWindow(WindowType::GameEndWindow);
  EXPECT_EQ(w->calls, std::vector<std::string>{"OnHide"});
  EXPECT_FALSE(w->node()->activeSelf()) << "gone in the same call";
  EXPECT_FLOAT_EQ(Alpha(w), 1.f);
  EXPECT_FLOAT_EQ(Scale(w), 1.f);
}

TEST_F(UIManagerTest, HidingANeverShownTypeOnlyLogs) {
  manager->ShowWindow(WindowType::TipsWindow);
  Run(0.6f);
  // RankWindow has a template and WheelWindow has none, yet both take the same path: hiding must
  // not create a window.
  manager->HideWindow(WindowType::RankWindow);
  manager->HideWindow(WindowType::WheelWindow);
  EXPECT_TRUE(engine::Log::HistoryContains("没有TypeRankWindow"));
  EXPECT_TRUE(engine::Log::HistoryContains("没有TypeWheelWindow"));
  EXPECT_EQ(manager->windows.size(), 1u);
  EXPECT_EQ(layer->childCount(), 1u);
  EXPECT_EQ(manager->GetWindow(WindowType::RankWindow), nullptr);
  EXPECT_TRUE(Probe(WindowType::TipsWindow)->node()->activeSelf());
  EXPECT_EQ(Probe(WindowType::TipsWindow)->calls, (std::vector<std::string>{"OnInit", "OnShow()"}));
}

TEST_F(UIManagerTest, BadTemplatesAreLoggedAndShowNothing) {
  WriteResource("UI/Windows/BuyLivesWindow.json", R"({"components": [{"type": "CanvasGroup"}]})");
  WriteResource("UI/Windows/BuyPropsWindow.json", R"({"components": [ oops ]})");
  manager->ShowWindow(WindowType::WheelWindow);     // no template at all
  manager->ShowWindow(WindowType::BuyLivesWindow);  // no window component
  manager->ShowWindow(WindowType::BuyPropsWindow);  // not JSON
  EXPECT_TRUE(engine::Log::HistoryContains("UI/Windows/WheelWindow"));
  EXPECT_TRUE(engine::Log::HistoryContains("the root of UI/Windows/BuyLivesWindow has no window component"));
  EXPECT_TRUE(engine::Log::HistoryContains("UI/Windows/BuyPropsWindow"));
  EXPECT_TRUE(manager->windows.empty());
  EXPECT_EQ(layer->childCount(), 0u);
  // A failed show leaves no entry behind, so hiding that type afterwards is the never-shown case
  // again.
  manager->HideWindow(WindowType::WheelWindow);
  EXPECT_TRUE(engine::Log::HistoryContains("没有TypeWheelWindow"));
  Run(0.1f);

  // A window without its WindowContent is reported by name and still opens and closes by its fade.
  WriteResource("UI/Windows/ExplainWindow.json",
                R"({"components": [{"type": "CanvasGroup"}, {"type": "ProbeWindow"}]})");
  // Do not use Scale() on this window: it reads through WindowContent, which is null here.
  manager->ShowWindow(WindowType::ExplainWindow);
  EXPECT_TRUE(engine::Log::HistoryContains("ExplainWindow/WindowContent' is missing"));
  ProbeWindow* w = Probe(WindowType::ExplainWindow);
  ASSERT_TRUE(w);
  Run(0.3f);
  EXPECT_FLOAT_EQ(Alpha(w), 1.f);
  manager->HideWindow(WindowType::ExplainWindow);
  Run(0.25f);
  EXPECT_FALSE(w->node()->activeSelf());
}

TEST(WindowTypeNames, NamesAndValuesMatch) {
  // The position is the enum value, from WheelWindow at 0 to RankWindow at 10, so a new type must
  // be inserted at its matching place.
  const char* names[] = {"WheelWindow",    "GameEndWindow", "BuyLivesWindow", "BuyPropsWindow",
                         "UpgradeWindow",  "FameWindow",    "ExplainWindow",  "CongratulationsWindow",
                         "AdBubbleWindow", "TipsWindow",    "RankWindow"};
  // Must stop the test on a mismatch, since the loop indexes both arrays with one counter.
  ASSERT_EQ(std::size(names), std::size(kAllWindowTypes));
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
    const auto type = static_cast<WindowType>(i);
    EXPECT_EQ(kAllWindowTypes[i], type);
    EXPECT_EQ(WindowTypeName(type), names[i]);
    EXPECT_EQ(WindowTypeFromName(names[i]), type);
  }
  // Matching is case-sensitive, and unknown or empty names give no value instead of a default
  // type.
  EXPECT_EQ(WindowTypeFromName("rankwindow"), std::nullopt);
  EXPECT_EQ(WindowTypeFromName(""), std::nullopt);
  // A value outside the enum is named by its number.
  EXPECT_EQ(WindowTypeName(static_cast<WindowType>(42)), "42");
}

}  // namespace
}  // namespace ui_test
