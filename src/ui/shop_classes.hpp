#pragma once
// Registers the shop, settings, explanation, effect, sound and music components with the class registry
// (module "ui"), so that templates can attach them by name: "SoundManager", "SoundFx", "ObjectPool",
// "PooledObject", "PlaySound", "BackgroundMusic", "EffectManager", "EffectHandler", "SettingPopup",
// "BuyLivesWindow", "BuyPropsWindow", "ExplainWindow", "ExplainCharItem", "FpsDisplay". It registers the
// engine's particle emitter ("engine.ParticleSystem") too.
//
// InstallShopHooks() plugs the sound manager into the puzzle's sound hook (PuzzleHooks::playSound).
namespace engine {
class ClassRegistry;
}

void RegisterShopClasses(engine::ClassRegistry& registry);
void InstallShopHooks();
