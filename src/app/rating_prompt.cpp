/*
 * Turns rating requests from the web view plug-in into a dialog and remembers the player's answer.
 * Install registers a listener that posts the opening to the engine; once the dialog exists, Awake
 * wires its buttons to Close, which stores the choice and destroys the node.
 */
#include "app/rating_prompt.hpp"

#include "app/canvas_overlay.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/resources/template.hpp"
#include "engine/ui/button.hpp"
#include "util/web_view_plugin.hpp"

namespace {
// Outlives the dialog, so the answer can be read after the node is gone; opening another dialog
// does not reset it.
int gChoice = 0;
std::weak_ptr<void> gOpen;  // the open dialog's life token
}  // namespace

void RatingPrompt::Awake() {
  if (auto* later = engine::RequireChild<engine::Button>(this, "Panel/Later"))
    later->onClick.AddListener([this] { Close(1); });
  if (auto* rate = engine::RequireChild<engine::Button>(this, "Panel/Rate"))
    rate->onClick.AddListener([this] { Close(2); });
}

void RatingPrompt::Close(int choice) {
  gChoice = choice;
  engine::Log::Info(choice == 2 ? "rating prompt: the player will rate the game" : "rating prompt: later");
  node()->Destroy();
}

bool RatingPrompt::IsOpen() {
  return !gOpen.expired();
}
int RatingPrompt::lastChoice() {
  return gChoice;
}

int RatingPrompt::Install(engine::Engine& engine) {
  auto plugin = WebViewPlugin::Current();
  // 0 means nothing was registered, and Uninstall ignores that id.
  if (!plugin) return 0;
  engine::Engine* target = &engine;
  return plugin->AddRatingPromptListener([target] {
    // The request may come from anywhere: open the dialog on the main thread, over everything.
    target->Post([target] {
      // Tested when the posted task runs, not when the request arrives, so a second request queued
      // behind the first finds the dialog open and does nothing.
      if (engine::Engine::Current() != target || IsOpen()) return;
      auto dialog = engine::TemplateLoader::Instantiate("UI/RatingPrompt");
      if (!dialog) return;
      gOpen = app::CanvasOverlay(*target)->AddChild(std::move(dialog))->LifeToken();
    });
  });
}

void RatingPrompt::Uninstall(int id) {
  if (auto plugin = WebViewPlugin::Current(); plugin && id) plugin->RemoveRatingPromptListener(id);
}
