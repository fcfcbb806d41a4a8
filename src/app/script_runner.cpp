/*
 * Parses a text script and runs its commands against the engine at a fixed frame step. Parse
 * yields numbered lines, and Run looks each one up in the command table that the constructor fills
 * and AddCommand extends. Commands that change something step the engine themselves, so the next
 * line sees the result.
 */
#include "app/script_runner.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/input_field.hpp"

namespace app {
namespace {
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The whole text must be one finite number of zero or more: for "12ab" std::stod stops after 2 of
// 4 characters, so it is refused. The catch covers text with no number and values out of range.
bool ParseNumber(const std::string& text, double& out) {
  try {
    size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out) && out >= 0;
  } catch (...) {
    return false;
  }
}
}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, float frameStep) : engine_(engine), frameStep_(frameStep) {
  AddCommand("tap", [this](const std::string& path) -> std::string {
    if (path.empty()) return "tap needs a node path";
    if (!engine_.Tap(path)) return "no active node at '" + path + "'";
    // One frame lets the engine process the tap before the next command runs.
    RunFrames(1);
    return {};
  });
  AddCommand("wait", [this](const std::string& arg) -> std::string {
    double seconds;
    if (!ParseNumber(arg, seconds)) return "wait needs a number of seconds, not '" + arg + "'";
    RunSeconds(seconds);
    return {};
  });
  // Typing into the focused field (tap it first), as the window's text input would.
  AddCommand("type", [this](const std::string& text) -> std::string {
    auto* field = engine::InputField::Focused();
    if (!field) return "type: no input field is focused";
    field->InsertText(text);
    RunFrames(1);
    return {};
  });
  AddCommand("compose", [this](const std::string& text) -> std::string {
    auto* field = engine::InputField::Focused();
    if (!field) return "compose: no input field is focused";
    // This replaces the field's composition and inserts nothing, unlike "type".
    field->SetComposition(text);
    RunFrames(1);
    return {};
  });
  AddCommand("backspace", [this](const std::string&) -> std::string {
    auto* field = engine::InputField::Focused();
    if (!field) return "backspace: no input field is focused";
    field->Backspace();
    RunFrames(1);
    return {};
  });
  AddCommand("frames", [this](const std::string& arg) -> std::string {
    double n;
    // ParseNumber accepts fractions, so "2.0" passes here as 2 while "2.5" is refused.
    if (!ParseNumber(arg, n) || n != std::floor(n)) return "frames needs a whole number, not '" + arg + "'";
    RunFrames(static_cast<int>(n));
    return {};
  });
}

std::vector<ScriptLine> ScriptRunner::Parse(const std::string& text) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so error messages give the position in
    // the script text.
    ++number;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    ScriptLine l;
    l.number = number;
    // With no space found, substr runs to the end and the whole line is the command. "tap  A/B C"
    // gives the command "tap" and the argument "A/B C", inner spaces kept.
    l.command = line.substr(0, space);
    l.argument = space == std::string::npos ? "" : Trim(line.substr(space));
    lines.push_back(std::move(l));
  }
  return lines;
}

void ScriptRunner::AddCommand(const std::string& name, Command command) {
  // A name already in the table gets the new command in place of the old one.
  commands_[name] = std::move(command);
}

// Effects of the lines before a failure remain, and `error` is left untouched when all succeed.
bool ScriptRunner::Run(const std::vector<ScriptLine>& lines, std::string& error) {
  for (auto& line : lines) {
    auto it = commands_.find(line.command);
    if (it == commands_.end()) {
      error = "line " + std::to_string(line.number) + ": unknown command '" + line.command + "'";
      return false;
    }
    engine::Log::Info("script line " + std::to_string(line.number) + ": " + line.command + " " +
                      line.argument);
    std::string failure = it->second(line.argument);
    if (!failure.empty()) {
      error = "line " + std::to_string(line.number) + ": " + failure;
      return false;
    }
  }
  return true;
}

void ScriptRunner::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_.Step(frameStep_);
}

void ScriptRunner::RunSeconds(double seconds) {
  // Rounds up so that at least the asked time passes: at a step of 0.25, 1.1 seconds is 4.4 steps
  // and runs 5 frames. The small subtraction keeps a quotient a hair above a whole number from
  // costing an extra frame.
  int frames = static_cast<int>(std::ceil(seconds / frameStep_ - 1e-6));
  RunFrames(frames);
}

}  // namespace app
