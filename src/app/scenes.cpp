#include "app/scenes.hpp"

#include <memory>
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
#include "engine/resources/json_record.hpp"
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

// The sprites a template (and the templates it includes) draws, with the size each is rasterised at:
// those on nodes shown when the scene opens go to `first`; those under a hidden node, or under a node
// named in `later`, go to `rest`.
struct SpriteCollector {
  std::set<std::string> later;
  SpriteList first, rest;
  std::set<std::string> seen, templates;

  void Template(const std::string& path, bool deferred) {
    if (!templates.insert(path + (deferred ? "#later" : "")).second) return;
    auto text = engine::Resources::LoadText(path);
    if (!text) return;
    std::string unreadable;
    auto json = engine::TryParseJson(*text, unreadable);
    if (!json) return;  // the template loader reports it when it builds the scene
    Node(*json, deferred);
  }

  void Node(const nlohmann::json& node, bool deferred) {
    if (node.is_array()) {
      for (const auto& child : node) Node(child, deferred);
      return;
    }
    if (!node.is_object()) return;
    if (auto n = node.find("name"); n != node.end() && n->is_string() && later.count(n->get<std::string>()))
      deferred = true;
    if (auto a = node.find("active"); a != node.end() && a->is_boolean() && !a->get<bool>()) deferred = true;
    if (auto t = node.find("template"); t != node.end() && t->is_string())
      Template(t->get<std::string>(), deferred);
    if (auto sprite = node.find("sprite"); sprite != node.end() && sprite->is_string()) {
      engine::Vec2 size{};
      if (auto z = node.find("spriteSize");
          z != node.end() && z->is_array() && z->size() == 2 && (*z)[0].is_number() && (*z)[1].is_number())
        size = {(*z)[0].get<float>(), (*z)[1].get<float>()};
      std::string key =
          sprite->get<std::string>() + "@" + std::to_string(size.x) + "x" + std::to_string(size.y);
      if (seen.insert(key).second) (deferred ? rest : first).emplace_back(sprite->get<std::string>(), size);
    }
    for (const auto& [key, value] : node.items())
      if (value.is_array() || value.is_object()) Node(value, deferred);
  }
};

void Rasterise(const SpriteList& sprites) {
  engine::SdlRenderer* renderer = engine::SdlRenderer::Current();
  if (!renderer) return;  // nothing draws: nothing to rasterise
  for (const auto& [path, size] : sprites) renderer->textures().GetSprite(path, size);
}

// The main scene. Its templates are parsed, then the pictures of the main screen rasterised a few per
// frame, so that the start screen's bar follows real work; activation builds the tree from the warm
// caches. The pictures of what opens later (the play and exam screens, the windows, hidden panels) are
// rasterised afterwards, one per frame, while the main screen is up.
engine::SceneDefinition MainSceneDefinition(engine::Engine& engine) {
  static const std::vector<std::string> kTemplates = {"UI/MainScene", "UI/Grid", "UI/FillGrid",
                                                      "UI/Windows/GameEndWindow"};
  constexpr size_t kSpritesPerStep = 4;
  engine::SceneDefinition def;
  for (const auto& path : kTemplates)
    def.loadSteps.push_back([path] { engine::TemplateLoader::Preload(path); });
  SpriteCollector sprites;
  sprites.later = {"GamePanel", "ExamPanel"};
  sprites.Template(kTemplates[0], false);
  for (size_t i = 1; i < kTemplates.size(); ++i) sprites.Template(kTemplates[i], true);
  for (size_t i = 0; i < sprites.first.size(); i += kSpritesPerStep) {
    SpriteList batch(
        sprites.first.begin() + static_cast<long>(i),
        sprites.first.begin() + static_cast<long>(std::min(sprites.first.size(), i + kSpritesPerStep)));
    def.loadSteps.push_back([batch] { Rasterise(batch); });
  }
  auto pending = std::make_shared<SpriteList>();
  auto rest = std::make_shared<SpriteList>(std::move(sprites.rest));
  def.build = [pending, rest] {
    *pending = *rest;
    return engine::TemplateLoader::Instantiate("UI/MainScene");
  };
  engine.AddEndOfFrameHook([pending] {
    if (pending->empty()) return;
    Rasterise({pending->back()});
    pending->pop_back();
  });
  return def;
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene("Home", TemplateScene("UI/HomeScene"));
  engine.RegisterScene("MainScene", MainSceneDefinition(engine));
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
