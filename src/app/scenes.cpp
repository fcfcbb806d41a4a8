#include "app/scenes.hpp"

#include "app/script_runner.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/template.hpp"

namespace app {
namespace {

// A scene whose tree is one template; loading it in the background parses the template first.
engine::SceneDefinition TemplateScene(const std::string& templatePath) {
  engine::SceneDefinition def;
  def.loadSteps.push_back([templatePath] { engine::TemplateLoader::Preload(templatePath); });
  def.build = [templatePath] { return engine::TemplateLoader::Instantiate(templatePath); };
  return def;
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene("EngineTest", TemplateScene("UI/EngineTestScene"));
}

std::string FirstSceneName() {
  return "EngineTest";
}

void AddGameCommands(ScriptRunner& runner, engine::Engine&) {
  runner.AddCommand("solve", [](const std::string&) -> std::string {
    return "solve: the running scene has no level to solve";
  });
}

}  // namespace app
