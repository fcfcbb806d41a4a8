/*
 * Lends out effect nodes by name and takes them back for reuse. Awake loads the templates and
 * Start indexes them by name, so new copies can be made only after Start. An idle effect is an
 * inactive child of this manager listed in EffectPool; a lent one is off the list until ReturnPool
 * files it again.
 */
#include "windows/effect_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/resources/template.hpp"

EffectManager* EffectManager::Instance = nullptr;

void EffectManager::Awake() {
  if (Instance && Instance != this) {
    duplicate_ = true;
    node()->Destroy();
    return;
  }
  Instance = this;
  node()->DontDestroyOnLoad();
  for (const std::string& path : effectPaths)
    if (auto effect = engine::TemplateLoader::Instantiate(path)) effects.push_back(std::move(effect));
}

void EffectManager::Start() {
  if (duplicate_) return;
  // If two templates share a name, the later one replaces the earlier in the index.
  for (const auto& effect : effects) nameToEffect[effect->name()] = effect.get();
}

void EffectManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::Node* EffectManager::GetEffect(const std::string& name) {
  auto& pool = EffectPool[name];
  // Entries that died or were moved under another parent are dropped first, so the search below
  // can dereference each one that is left.
  std::erase_if(pool, [this](const engine::LivePtr<engine::Node>& n) {
    return !n || n->isDestroyed() || n->parent() != node();
  });
  auto idle = std::find_if(pool.begin(), pool.end(),
                           [](const engine::LivePtr<engine::Node>& n) { return !n->activeSelf(); });
  if (idle != pool.end()) {
    engine::Node* effect = idle->get();
    pool.erase(idle);
    effect->SetActive(true);
    return effect;
  }
  auto it = nameToEffect.find(name);
  if (it == nameToEffect.end()) {
    engine::Log::Error("EffectManager: no effect named '" + name + "'");
    return nullptr;
  }
  std::unique_ptr<engine::Node> effect = it->second->Instantiate();
  // The copy must carry the lookup name, because ReturnPool picks the pool list by the node's
  // name.
  effect->SetName(name);
  effect->SetActive(true);
  return node()->AddChild(std::move(effect));
}

void EffectManager::ReturnPool(engine::Node* effect) {
  if (!effect) return;
  if (effect->parent() != node()) effect->SetParent(node());
  effect->SetActive(false);
  auto& pool = EffectPool[effect->name()];
  std::erase_if(pool, [](const engine::LivePtr<engine::Node>& n) { return !n; });
  // Returning the same effect twice leaves a single entry, so it cannot be lent to two callers at
  // once.
  if (std::find(pool.begin(), pool.end(), effect) == pool.end()) pool.emplace_back(effect);
}
