#pragma once
// What the single-instance bases share: finding live components of a class in the running world, the
// name a class is known by, and a fresh node that survives scene changes.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"

namespace korvex::detail {

// The registered full name ("KorvexGames.ad.AdManager"), else the C++ name with '.' for "::".
std::string FullClassName(const std::type_info& type);
// The part after the last '.' of the full name.
std::string SimpleClassName(const std::type_info& type);

// A node that is live and neither destroyed nor inside a subtree that is going.
bool IsLiveNode(const engine::Node* node);

// Every live component of type T in the running scenes (the scene first, then the persistent objects).
template <class T>
std::vector<T*> FindLiveComponents() {
  std::vector<T*> found;
  engine::Engine* world = engine::Engine::Current();
  if (!world) return found;
  for (engine::Node* root : world->roots()) root->GetComponentsInChildren<T>(found);
  std::erase_if(found, [](T* c) { return !IsLiveNode(c->node()); });
  return found;
}

// A new node under the persistent root, so it survives scene changes; null without a running world.
engine::Node* CreatePersistentNode(const std::string& name);

}  // namespace korvex::detail
