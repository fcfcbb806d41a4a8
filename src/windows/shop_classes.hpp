#pragma once
// Registers the shop, settings, explanation, effect, sound and music components with the class registry
// (module "ui"), so that templates can attach them by name: "SoundManager", "SoundFx", "ObjectPool",
// "PooledObject", "PlaySound", "BackgroundMusic", "EffectManager", "EffectHandler", "SettingPopup",
// "BuyLivesWindow", "BuyPropsWindow", "ExplainWindow", "ExplainCharItem", "FpsDisplay". It registers the
// engine's particle emitter ("engine.ParticleSystem") too.
//
// StartShopServices(parent) makes the services of the whole run from their templates under `parent`
// (the persistent root): "UI/SoundManager", "UI/BackgroundMusic", "UI/EffectManager". A template that
// does not load is logged and the others still start.
namespace engine {
class ClassRegistry;
class Node;
}  // namespace engine

void RegisterShopClasses(engine::ClassRegistry& registry);
void StartShopServices(engine::Node* parent);
