#pragma once
// The window's events turned into the engine's input: mouse and touch become pointer events in canvas
// units, the wheel scrolls, typed text goes to the focused input field, and the window regaining focus
// tells the platform's foreground listener (as returning to the app does on a phone).
namespace engine {
class Engine;
class SdlRenderer;
}  // namespace engine

namespace app {

class WindowInput {
 public:
  WindowInput(engine::Engine& engine, engine::SdlRenderer& renderer) : engine_(engine), renderer_(renderer) {}
  // Handles every pending event; sets quitRequested on a close request.
  void PollEvents();
  bool quitRequested() const { return quit_; }
  // The window was uncovered since the last call (its whole picture must go to the display again).
  bool TakeExposed() {
    bool e = exposed_;
    exposed_ = false;
    return e;
  }

 private:
  engine::Engine& engine_;
  engine::SdlRenderer& renderer_;
  bool quit_ = false;
  bool mouseDown_ = false;
  bool hadFocus_ = true;
  bool exposed_ = false;
};

}  // namespace app
