#pragma once
// Joins the game's parts the way the program runs them. InstallGameHooks, once at start-up:
//   the level flow (InstallFlowHooks), the sound set, the rank effects and the ads plug in their hooks;
//   the flow reaches the effect pool, the rank ladder (levels to the next promotion), the ad bubble,
//   native ads and the exam screen; the promotion window and the exam reach the panel switcher;
//   Main's start-up runs, in order: the ad manager's pre-processing, the configuration, the window
//   manager, the template tables, the rank ladder and the ad bubble.
// StartGameServices puts the services of the whole run (sound effects, music, the effect pool) on the
// persistent root of an engine.
namespace engine {
class Engine;
}

namespace app {

void InstallGameHooks();
void StartGameServices(engine::Engine& engine);

}  // namespace app
