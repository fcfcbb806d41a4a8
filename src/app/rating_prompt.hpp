#pragma once
// The desktop's app-rating prompt: when the game asks the platform for the store-rating prompt, a small
// dialog opens over everything ("UI/RatingPrompt"). Either button closes it; there is no store to open
// on the desktop, so "去评分" only thanks the player.
#include "engine/core/component.hpp"

namespace engine {
class Engine;
}

class RatingPrompt : public engine::ComponentT<RatingPrompt> {
 public:
  void Awake() override;
  // Listens to the platform plug-in while this engine runs; each request opens one dialog. Returns the
  // id that Uninstall takes before the engine goes away.
  static int Install(engine::Engine& engine);
  static void Uninstall(int id);
  static bool IsOpen();
  // What the player chose last: 0 none yet, 1 later, 2 rate.
  static int lastChoice();

 private:
  void Close(int choice);
};
