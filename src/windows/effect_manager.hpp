#pragma once
// The pool of visual effects, one manager for the whole run (it survives scene changes). Effects are
// templates (set in the scene: template key "effects", a list of template paths such as
// "UI/Effects/GoldExplode"); an effect is known by its template's name.
//
//   engine::Node* fx = EffectManager::Instance->GetEffect("GoldExplode");
//   fx->SetParent(where);  fx->SetLocalPosition({});      // the caller places it
//
// GetEffect hands out an idle instance of that name from the pool, or makes a new one (a child of the
// manager until the caller moves it). The EffectHandler on the effect gives it back with ReturnPool
// once all its particle emitters have stopped: it becomes an idle child of the manager again.
// The first manager to wake becomes Instance; a later one destroys its own node.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/live_ptr.hpp"

class EffectManager : public engine::ComponentT<EffectManager> {
 public:
  static EffectManager* Instance;

  EffectManager() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("effects", &EffectManager::effectPaths)};
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // An active instance of the named effect; null (logged) for an unknown name.
  engine::Node* GetEffect(const std::string& name);
  // Takes an effect back: a child of the manager, inactive, appended to its name's pool list.
  void ReturnPool(engine::Node* effect);

  std::vector<std::string> effectPaths;
  // The effect templates, loaded from effectPaths when the manager wakes.
  std::vector<std::unique_ptr<engine::Node>> effects;
  std::map<std::string, const engine::Node*> nameToEffect;
  // The idle instances by name; one taken away and freed meanwhile reads as null and is dropped.
  std::map<std::string, std::vector<engine::LivePtr<engine::Node>>> EffectPool;

 private:
  bool duplicate_ = false;
};
