#include "app/scenes.hpp"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "app/auto_player.hpp"
#include "app/script_runner.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/resources/resources.hpp"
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

using SpriteList = std::vector<std::pair<std::string, engine::Vec2>>;

// The sprites a template and the templates it includes draw, with the size each is rasterised at.
void CollectSprites(const nlohmann::json& node, SpriteList& out, std::set<std::string>& seen,
                    std::set<std::string>& templates);

void CollectTemplate(const std::string& path, SpriteList& out, std::set<std::string>& seen,
                     std::set<std::string>& templates) {
  if (!templates.insert(path).second) return;
  auto text = engine::Resources::LoadText(path);
  if (!text) return;
  auto json = nlohmann::json::parse(*text, nullptr, false, true);
  if (json.is_discarded()) return;  // the template loader reports it when it builds the scene
  CollectSprites(json, out, seen, templates);
}

void CollectSprites(const nlohmann::json& node, SpriteList& out, std::set<std::string>& seen,
                    std::set<std::string>& templates) {
  if (node.is_array()) {
    for (const auto& child : node) CollectSprites(child, out, seen, templates);
    return;
  }
  if (!node.is_object()) return;
  if (auto t = node.find("template"); t != node.end() && t->is_string())
    CollectTemplate(t->get<std::string>(), out, seen, templates);
  if (auto s = node.find("sprite"); s != node.end() && s->is_string()) {
    engine::Vec2 size{};
    if (auto z = node.find("spriteSize");
        z != node.end() && z->is_array() && z->size() == 2 && (*z)[0].is_number() && (*z)[1].is_number())
      size = {(*z)[0].get<float>(), (*z)[1].get<float>()};
    std::string key = s->get<std::string>() + "@" + std::to_string(size.x) + "x" + std::to_string(size.y);
    if (seen.insert(key).second) out.emplace_back(s->get<std::string>(), size);
  }
  for (const auto& [key, value] : node.items())
    if (value.is_array() || value.is_object()) CollectSprites(value, out, seen, templates);
}

// The main scene: its templates are parsed, then its pictures rasterised a few per frame, so that the
// start screen's bar follows real work; activation builds the tree from the warm caches.
engine::SceneDefinition MainSceneDefinition() {
  static const std::vector<std::string> kTemplates = {"UI/MainScene", "UI/Grid", "UI/FillGrid",
                                                      "UI/Windows/GameEndWindow"};
  constexpr size_t kSpritesPerStep = 4;
  engine::SceneDefinition def;
  for (const auto& path : kTemplates)
    def.loadSteps.push_back([path] { engine::TemplateLoader::Preload(path); });
  SpriteList sprites;
  std::set<std::string> seen, templates;
  for (const auto& path : kTemplates) CollectTemplate(path, sprites, seen, templates);
  for (size_t i = 0; i < sprites.size(); i += kSpritesPerStep) {
    SpriteList batch(sprites.begin() + static_cast<long>(i),
                     sprites.begin() + static_cast<long>(std::min(sprites.size(), i + kSpritesPerStep)));
    def.loadSteps.push_back([batch] {
      engine::SdlRenderer* renderer = engine::SdlRenderer::Current();
      if (!renderer) return;  // nothing draws: nothing to rasterise
      for (const auto& [path, size] : batch) renderer->textures().GetSprite(path, size);
    });
  }
  def.build = [] { return engine::TemplateLoader::Instantiate("UI/MainScene"); };
  return def;
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene("Home", TemplateScene("UI/HomeScene"));
  engine.RegisterScene("MainScene", MainSceneDefinition());
  engine.RegisterScene("EngineTest", TemplateScene("UI/EngineTestScene"));
}

std::string FirstSceneName() {
  return "Home";
}

void AddGameCommands(ScriptRunner& runner, engine::Engine& engine) {
  runner.AddCommand("solve", [&runner, &engine](const std::string&) -> std::string {
    AutoPlayer player(engine, [&runner](int frames) { runner.RunFrames(frames); });
    return player.SolveLevel();
  });
  runner.AddCommand("mistake", [&runner, &engine](const std::string&) -> std::string {
    AutoPlayer player(engine, [&runner](int frames) { runner.RunFrames(frames); });
    return player.MakeMistake();
  });
}

}  // namespace app
