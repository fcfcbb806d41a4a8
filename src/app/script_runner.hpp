#pragma once
// The headless script: one command per line, run frame by frame at a fixed step.
//   tap PATH              press and release the centre of a node ("Canvas/Main/StartButton")
//   wait SECONDS          run frames for that much game time
//   frames N              run N frames
//   type TEXT             the focused input field receives TEXT as typed (the rest of the line)
//   compose TEXT          the focused field shows TEXT as the input method's composition ("" ends it)
//   backspace             the focused field removes the character before its caret
//   expect-text PATH TEXT the node's text must equal TEXT (the rest of the line)
//   screenshot FILE       write the current frame as PNG
//   solve                 the autoplay bot fills the current level
//   mistake               the bot plays one wrong character (judged at once) in the current level
// Blank lines and lines starting with '#' are skipped. Other commands can be added by the game.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct ScriptLine {
  int number = 0;
  std::string command;
  std::string argument;  // the rest of the line, trimmed
};

class ScriptRunner {
 public:
  // A command returns an empty text on success, else what went wrong.
  using Command = std::function<std::string(const std::string& argument)>;

  ScriptRunner(engine::Engine& engine, float frameStep);

  static std::vector<ScriptLine> Parse(const std::string& text);
  void AddCommand(const std::string& name, Command command);
  bool HasCommand(const std::string& name) const { return commands_.count(name) > 0; }

  // Runs every line; stops at the first failure. Returns true when all succeeded; `error` tells which
  // line failed and why.
  bool Run(const std::vector<ScriptLine>& lines, std::string& error);

  // Frame helpers the commands use.
  void RunFrames(int frames);
  void RunSeconds(double seconds);
  float frameStep() const { return frameStep_; }

 private:
  engine::Engine& engine_;
  float frameStep_;
  std::map<std::string, Command> commands_;
};

}  // namespace app
