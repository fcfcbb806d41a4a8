/*
 * Runs short scripts against a bare engine, with no renderer set. Text goes through Parse into
 * numbered lines, and Run carries these out in order on the engine, advancing it by a fixed frame
 * time of 1/60 s. Run reports a failure by returning false and filling the error string.
 */
#include "app/script_runner.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/input_field.hpp"

using namespace engine;

namespace {
// Counts the clicks that reach it. It has to be a raycast target and list the click handler for a
// scripted tap to land here.
struct Clickable : ComponentT<Clickable> {
  int clicks = 0;
  bool IsRaycastTarget() const override { return true; }
  unsigned PointerHandlers() const override { return kPointerClick; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};
}  // namespace

TEST(ScriptRunner, ParsesSkippingCommentsAndKeepsTheRestOfTheLine) {
  auto lines =
      app::ScriptRunner::Parse("# intro\n\n  tap Canvas/Start  \nexpect-text Canvas/Title 第 1 关\nwait 0.5");
  ASSERT_EQ(lines.size(), 3u);
  // Comment and blank lines are dropped but still counted, so the tap, first in the result, keeps
  // number 3 for error messages.
  EXPECT_EQ(lines[0].number, 3);
  EXPECT_EQ(lines[0].command, "tap");
  EXPECT_EQ(lines[0].argument, "Canvas/Start");
  // Only the first word is split off as the command; spaces inside the argument stay.
  EXPECT_EQ(lines[1].argument, "Canvas/Title 第 1 关");
}

TEST(ScriptRunner, RunsTapsAndWaitsAndStopsAtTheFirstFailure) {
  Engine engine;
  Node* button = engine.sceneRoot()->CreateChild("Start");
  auto* click = button->AddComponent<Clickable>();
  app::ScriptRunner runner(engine, 1.f / 60);
  std::string error;
  EXPECT_TRUE(runner.Run(app::ScriptRunner::Parse("tap Start\nwait 0.5\nframes 2"), error)) << error;
  EXPECT_EQ(click->clicks, 1);
  // One frame for the tap, 0.5 s at 60 frames a second for the wait, then the two asked for.
  EXPECT_EQ(engine.frameCount(), 1 + 30 + 2);

  // Each script is numbered from 1 again, and the last one fails on its second line.
  const std::pair<const char*, const char*> failures[] = {
      {"tap Nowhere", "line 1: no active node at 'Nowhere'"},
      {"wait soon", "line 1: wait needs a number of seconds, not 'soon'"},
      {"frames 1.5", "line 1: frames needs a whole number, not '1.5'"},
      {"tap Start\ndance", "line 2: unknown command 'dance'"},
  };
  for (auto& [script, expected] : failures) {
    EXPECT_FALSE(runner.Run(app::ScriptRunner::Parse(script), error)) << script;
    EXPECT_EQ(error, expected);
  }
}

TEST(ScriptRunner, TypesAndComposesIntoTheFocusedField) {
  Engine engine;
  Node* n = engine.sceneRoot()->CreateChild("Name");
  n->CreateChild("Text")->AddComponent<Text>();
  auto* field = n->AddComponent<InputField>();
  app::ScriptRunner runner(engine, 1.f / 60);
  std::string error;
  EXPECT_FALSE(runner.Run(app::ScriptRunner::Parse("type 李"), error));
  EXPECT_EQ(error, "line 1: type: no input field is focused");
  field->ActivateInputField();
  EXPECT_TRUE(runner.Run(app::ScriptRunner::Parse("type 李四\nbackspace\ncompose xiao ming"), error))
      << error;
  // The backspace took 四 as one character, not one byte. The composition is shown after 李 but is
  // not yet part of the field's text.
  EXPECT_EQ(field->text(), "李");
  EXPECT_EQ(field->composition(), "xiao ming");
  EXPECT_EQ(field->textComponent()->text(), "李xiao ming");
  // Typing ends the composition: 晓明 takes the place of "xiao ming".
  EXPECT_TRUE(runner.Run(app::ScriptRunner::Parse("type 晓明"), error)) << error;
  EXPECT_EQ(field->text(), "李晓明");
  EXPECT_TRUE(field->composition().empty());
}
