#pragma once
// The autoplay bot: fills the level on the fill-game screen correctly, the way a player would, by
// tapping candidate buttons in the tray. It waits for the screen's entry animation, then for each
// selected blank taps a shown candidate carrying that blank's character, one tap at a time, running
// frames between taps so the game sees each one (a blank holding a wrong candidate takes the right one
// in its place). It stops when no blank is open.
//
// MakeMistake plays one wrong character on purpose, the way the level shows a mistake: the other blanks
// of the selected blank's idiom get their right characters (each blank tapped to select it), then a
// character that does not belong goes into the selected blank, so the idiom is judged wrong at once.
#include <functional>
#include <string>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace app {

class AutoPlayer {
 public:
  // `runFrames(n)` steps the game n frames (the script runner's, or a test's).
  AutoPlayer(engine::Engine& engine, std::function<void(int frames)> runFrames);

  // Fills the current level. Empty on success, else why it could not.
  std::string SolveLevel();
  // One judged mistake in the current level. Empty on success, else why it could not.
  std::string MakeMistake();
  // The shown candidate carrying `character` (null for none).
  static engine::Node* FindCandidate(const std::string& character);
  // Taps made by the last SolveLevel.
  int taps() const { return taps_; }

 private:
  bool WaitForTray();
  std::string TapAndStep(engine::Node* node, const std::string& what);
  engine::Engine& engine_;
  std::function<void(int)> runFrames_;
  int taps_ = 0;
};

}  // namespace app
