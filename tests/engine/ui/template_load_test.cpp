// The controls as a designer writes them: built from a template by class name, with their keys.
#include <string>

#include "engine/core/class_registry.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/temp_root.hpp"
#include "engine/resources/template.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_classes.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// Reference keys such as fillRect, graphic and verticalScrollbar hold paths looked up from the
// node that carries the component. Content is anchored to the top edge of Viewport and spans its
// width, so its scroll offset is zero at the top. The tests derive their expected numbers from the
// positions and sizes here, so change both together.
const char* kPanel = R"({
  "name": "Panel", "anchor": [0, 0], "pivot": [0, 0], "size": [1080, 1920],
  "children": [
    {"name": "Buy", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 100], "size": [300, 120],
     "components": [{"type": "Image"},
                    {"type": "engine.Button", "transition": "Scale", "pressedScale": 0.9}]},
    {"name": "Sound", "anchor": [0, 0], "pivot": [0, 0], "pos": [500, 100], "size": [100, 100],
     "components": [{"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": "Tick"}],
     "children": [{"name": "Tick", "stretch": true, "components": [{"type": "Image"}]}]},
    {"name": "Volume", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 300], "size": [800, 40],
     "components": [{"type": "Image"},
                    {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 6.4,
                     "fillRect": "Fill", "interactable": false}],
     "children": [{"name": "Fill", "stretch": true, "components": [{"type": "Image"}]}]},
    {"name": "Phone", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 400], "size": [800, 100],
     "components": [{"type": "Image"},
                    {"type": "InputField", "contentType": "PhoneNumber", "characterLimit": 11,
                     "text": "138-0013-8000-99"}],
     "children": [{"name": "Text", "stretch": true, "components": [{"type": "Text"}]}]},
    {"name": "List", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 600], "size": [600, 800],
     "components": [{"type": "ScrollRect", "movementType": "Clamped", "verticalScrollbar": "Bar",
                     "scrollSensitivity": 30}],
     "children": [
       {"name": "Viewport", "stretch": true, "components": [{"type": "Image"}, {"type": "RectMask2D"}],
        "children": [{"name": "Content", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                      "size": [0, 1600],
                      "components": [{"type": "GridLayoutGroup", "cellSize": [280, 180], "spacing": [20, 20],
                                      "constraint": "FixedColumnCount", "constraintCount": 2}],
                      "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]},
       {"name": "Bar", "anchor": [1, 0], "pivot": [1, 0], "size": [20, 800],
        "components": [{"type": "Image"}, {"type": "Scrollbar", "handleRect": "Handle"}],
        "children": [{"name": "Handle", "stretch": true, "components": [{"type": "Image"}]}]}
     ]}
  ]
})";

// Gives each test its own resource root, a registry that knows the engine's classes and an empty
// template cache.
class TemplateLoadTest : public ui_test::UiFixture {
 protected:
  // The registry outlives a single test while this constructor runs for each one, so both
  // registrations must tolerate being repeated.
  TemplateLoadTest() {
    RegisterEngineRenderClasses(ClassRegistry::Get());
    RegisterEngineUiClasses(ClassRegistry::Get());
    // Tests reuse the path UI/Panel, so a template cached earlier could otherwise be served in
    // place of the file just written.
    TemplateLoader::ClearCache();
  }
  // This body runs before root and the engine in the base class are destroyed, so the cache is
  // emptied while both still exist.
  ~TemplateLoadTest() override { TemplateLoader::ClearCache(); }
  test::TempRoot root;
};

TEST_F(TemplateLoadTest, ControlsComeFromTheirClassNamesWithTheirKeys) {
  EXPECT_NE(ClassRegistry::Get().FindFullName("engine.ScrollRect"), nullptr);
  // The lookup result is dereferenced directly, so an unregistered InputField would crash here
  // instead of failing the expectation.
  EXPECT_EQ(ClassRegistry::Get().FindFullName("engine.InputField")->module, "engine");
  // The file is written with its .json extension, but the loader is asked for the path without it.
  root.Write("UI/Panel.json", kPanel);
  auto tree = TemplateLoader::Instantiate("UI/Panel");
  ASSERT_NE(tree, nullptr);
  // The canvas takes ownership of the tree, and the test goes on with the raw pointer that
  // AddChild returns.
  Node* panel = canvas->AddChild(std::move(tree));
  Frame();
  // The fixture clears the log history before each test, so a match can only come from this load.
  EXPECT_FALSE(Log::HistoryContains("load error"));

  auto* buy = panel->Find("Buy")->GetComponent<Button>();
  EXPECT_EQ(buy->transition(), SelectionTransition::Scale);
  EXPECT_EQ(buy->pressedScale, 0.9f);
  auto* sound = panel->Find("Sound")->GetComponent<Toggle>();
  EXPECT_TRUE(sound->isOn());
  EXPECT_EQ(sound->graphic(), panel->Find("Sound/Tick"));
  auto* volume = panel->Find("Volume")->GetComponent<Slider>();
  // With wholeNumbers set, 6.4 rounds to 6. The fill then ends at 6 / 10 = 0.6 of the width, and
  // interactable being false does not stop the value from loading.
  EXPECT_EQ(volume->value(), 6);
  EXPECT_FALSE(volume->interactable());
  ui_test::ExpectNear(panel->Find("Volume/Fill")->anchorMax(), {0.6f, 1});
  auto* phone = panel->Find("Phone")->GetComponent<InputField>();
  // Dropping the dashes leaves 13 digits, 1380013800099, and the limit of 11 then cuts the last
  // two. Counting the dashes towards the limit would give a shorter number.
  EXPECT_EQ(phone->text(), "13800138000");
  EXPECT_EQ(phone->textComponent()->text(), "13800138000");

  auto* list = panel->Find("List")->GetComponent<ScrollRect>();
  // The template gives the ScrollRect no content key, so this reference comes from the child names
  // Viewport/Content.
  EXPECT_EQ(list->content(), panel->Find("List/Viewport/Content"));
  EXPECT_EQ(list->movementType, ScrollMovementType::Clamped);
  EXPECT_EQ(list->scrollSensitivity, 30);
  ASSERT_NE(list->verticalScrollbar(), nullptr);
  // The handle size is the visible share of the content: 800 of 1600 units.
  EXPECT_NEAR(list->verticalScrollbar()->size(), 0.5f, 1e-4f);
  // The third cell starts the second row: 200 below the top.
  Rect cell = ui_test::WorldRect(panel->Find("List/Viewport/Content/C"));
  // The list's top is 600 + 800 = 1400. One row takes 180 plus 20 spacing, and min() is the lower
  // corner, so the cell's own height comes off too, giving y = 1020.
  ui_test::ExpectNear(cell.min(), {100, 1400 - 200 - 180});
  ui_test::ExpectNear({cell.width, cell.height}, {280, 180});

  // Tap paths start below the canvas, hence the Panel prefix. The toggle loaded as on, so one tap
  // switches it off and hides its graphic.
  world.Tap("Panel/Sound");
  Frame();
  EXPECT_FALSE(sound->isOn());
  EXPECT_FALSE(panel->Find("Sound/Tick")->activeSelf());
}

// Checks that references inside a cloned subtree are redirected to the clone's own nodes; if they
// still pointed at the source, two lists would drive one content node and one scrollbar.
TEST_F(TemplateLoadTest, ACopyOfAControlPointsIntoItsOwnSubtree) {
  root.Write("UI/Panel.json", kPanel);
  Node* panel = canvas->AddChild(TemplateLoader::Instantiate("UI/Panel"));
  Frame();
  Node* list = panel->Find("List");
  Node* copy = canvas->AddChild(list->Instantiate());
  copy->SetName("Copy");
  Frame();
  auto* scroll = copy->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content(), copy->Find("Viewport/Content"));
  EXPECT_EQ(scroll->verticalScrollbar(), copy->Find("Bar")->GetComponent<Scrollbar>());
  // Scrolling the copy leaves the original alone.
  scroll->SetVerticalNormalizedPosition(0);
  Frame();
  // Position 0 is the bottom, so the content moves up by its overflow, 1600 - 800 = 800.
  EXPECT_NEAR(copy->Find("Viewport/Content")->anchoredPosition().y, 800, 0.01f);
  EXPECT_EQ(list->Find("Viewport/Content")->anchoredPosition().y, 0);
  // The scrollbar follows the same scale, 1 at the top and 0 at the bottom, so the untouched
  // original still reads 1.
  EXPECT_EQ(list->GetComponent<ScrollRect>()->verticalScrollbar()->value(), 1);
  EXPECT_EQ(copy->Find("Bar")->GetComponent<Scrollbar>()->value(), 0);
}

// A bad key or reference is logged and the rest of the template still loads, so one mistake does
// not cost the whole view.
TEST_F(TemplateLoadTest, BadKeysAndMissingReferencesAreReportedWithTheirPlace) {
  root.Write("UI/Broken.json", R"({
    "name": "Broken", "components": [{"type": "ScrollRect", "content": "Nowhere", "elasticity": "soft",
                                      "decelerationRate": 3}],
    "children": [{"name": "Check", "components": [{"type": "Toggle", "graphic": "Missing"}]}]
  })");
  Node* broken = canvas->AddChild(TemplateLoader::Instantiate("UI/Broken"));
  Frame();
  // The message joins the node's path to the missing reference, which tells a designer where in
  // the tree to look.
  EXPECT_TRUE(Log::HistoryContains("'Broken/Nowhere' is missing"));
  EXPECT_TRUE(Log::HistoryContains("'Broken/Check/Missing' is missing"));
  EXPECT_TRUE(Log::HistoryContains("elasticity"));
  auto* scroll = broken->GetComponent<ScrollRect>();
  // The text value is rejected and elasticity stays at 0.1, while the numeric but too large
  // decelerationRate of 3 is brought down to 1.
  EXPECT_EQ(scroll->elasticity, 0.1f);
  EXPECT_EQ(scroll->decelerationRate, 1.f);
  // The game goes on: the broken view ignores the pointer and the wheel.
  Post(PointerEventType::Scroll, {540, 960}, 1);
  // Nothing is asserted after the wheel event; the test passes if the frames run with a ScrollRect
  // that has no content.
  Frames(2);
}

}  // namespace
