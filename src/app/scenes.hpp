#pragma once
// The scenes of the program and the script commands that belong to the game.
#include <string>

namespace engine {
class Engine;
}

namespace app {
class ScriptRunner;

// Registers every scene with the engine (each built from its template under resources/UI/).
void RegisterScenes(engine::Engine& engine);
// The scene the game opens with.
std::string FirstSceneName();
// Script commands of the game itself ("solve").
void AddGameCommands(ScriptRunner& runner, engine::Engine& engine);

}  // namespace app
