/*
 * Registers component classes by name and creates the long-lived services from templates.
 * RegisterShopClasses has to run before StartShopServices, because the templates attach their
 * components through the registered names.
 */
#include "windows/shop_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/particles/particle_classes.hpp"
#include "engine/resources/template.hpp"
#include "windows/background_music.hpp"
#include "windows/buy_lives_window.hpp"
#include "windows/buy_props_window.hpp"
#include "windows/effect_handler.hpp"
#include "windows/effect_manager.hpp"
#include "windows/explain_char_item.hpp"
#include "windows/explain_window.hpp"
#include "windows/fps_display.hpp"
#include "windows/object_pool.hpp"
#include "windows/play_sound.hpp"
#include "windows/pooled_object.hpp"
#include "windows/setting_popup.hpp"
#include "windows/sound_fx.hpp"
#include "windows/sound_manager.hpp"

// Each string is the key a template uses, so changing one breaks the templates that name it.
// SoundManager looks for an ObjectPool on its own node and needs a SoundFx on the pooled objects,
// so its setup depends on several of these entries.
void RegisterShopClasses(engine::ClassRegistry& registry) {
  engine::RegisterEngineParticleClasses(registry);
  registry.Register<SoundManager>("ui", "SoundManager");
  registry.Register<SoundFx>("ui", "SoundFx");
  registry.Register<ObjectPool>("ui", "ObjectPool");
  registry.Register<PooledObject>("ui", "PooledObject");
  registry.Register<PlaySound>("ui", "PlaySound");
  registry.Register<BackgroundMusic>("ui", "BackgroundMusic");
  registry.Register<FpsDisplay>("ui", "FpsDisplay");
  registry.Register<EffectManager>("ui", "EffectManager");
  registry.Register<EffectHandler>("ui", "EffectHandler");
  registry.Register<SettingPopup>("ui", "SettingPopup");
  registry.Register<BuyLivesWindow>("ui", "BuyLivesWindow");
  registry.Register<BuyPropsWindow>("ui", "BuyPropsWindow");
  registry.Register<ExplainWindow>("ui", "ExplainWindow");
  registry.Register<ExplainCharItem>("ui", "ExplainCharItem");
}

// Keeps no record of earlier calls: a second one instantiates the templates again, and a
// SoundManager that finds another live instance destroys its own node.
void StartShopServices(engine::Node* parent) {
  if (!parent) {
    engine::Log::Error("StartShopServices: no node to put the sound, music and effect services under");
    return;
  }
  for (const char* path : {"UI/SoundManager", "UI/BackgroundMusic", "UI/EffectManager"}) {
    auto node = engine::TemplateLoader::Instantiate(path);
    // Hands ownership to the parent; otherwise the node would be freed at the end of this pass.
    if (node) parent->AddChild(std::move(node));
  }
}
