#include "engine/ui/toggle.hpp"

#include <vector>

#include "engine/ui/toggle_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::AddImage;
using ui_test::AddRect;

namespace {

class ToggleTest : public ui_test::UiFixture {
 protected:
  // A toggle with a background and a "Checkmark" child, at x along the canvas.
  Toggle* AddToggle(Node* parent, const std::string& name, float x) {
    Node* n = AddRect(parent, name, {x, 1000, 100, 100});
    AddImage(n);
    AddImage(AddRect(n, "Checkmark", {20, 20, 60, 60}), Color::Hex("#2E8B57"));
    return n->AddComponent<Toggle>();
  }
};

TEST_F(ToggleTest, ATapFlipsItAndShowsTheCheckmarkOnlyWhileOn) {
  Toggle* toggle = AddToggle(canvas, "Music", 100);
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  Frame();
  Node* check = toggle->node()->Find("Checkmark");
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->activeSelf());

  world.Tap("Music");
  Frame();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->activeSelf());
  world.Tap("Music");
  Frame();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->activeSelf());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  // Set from code without telling anyone (a saved setting being shown).
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->activeSelf());
  toggle->SetIsOn(true);  // no change, no call
  EXPECT_EQ(heard.size(), 2u);

  toggle->SetInteractable(false);
  world.Tap("Music");
  Frame();
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(ToggleTest, ToggleGroupKeepsExactlyOneOn) {
  Node* tabs = AddRect(canvas, "Tabs", {0, 0, 1080, 1920});
  auto* group = tabs->AddComponent<ToggleGroup>();
  Toggle* a = AddToggle(tabs, "A", 100);
  Toggle* b = AddToggle(tabs, "B", 300);
  Toggle* c = AddToggle(tabs, "C", 500);
  for (Toggle* t : {a, b, c}) t->SetGroup(group);
  std::vector<std::string> heard;
  for (Toggle* t : {a, b, c})
    t->onValueChanged.AddListener(
        [&heard, t](bool on) { heard.push_back(t->node()->name() + (on ? "+" : "-")); });
  a->SetIsOn(true);
  Frame();

  world.Tap("Tabs/B");
  Frame();
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(c->isOn());
  EXPECT_FALSE(a->node()->Find("Checkmark")->activeSelf());
  // The others go off before the new one reports.
  EXPECT_EQ(heard, (std::vector<std::string>{"A+", "A-", "B+"}));

  // Tapping the one that is on leaves it on.
  world.Tap("Tabs/B");
  Frame();
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});

  group->allowSwitchOff = true;
  world.Tap("Tabs/B");
  Frame();
  EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
