/*
 * Names classes for the singleton bases, and checks or creates the nodes their components live on.
 */
#include "util/singleton_support.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace korvex::detail {

std::string FullClassName(const std::type_info& type) {
  if (const engine::ClassInfo* info = engine::ClassRegistry::Get().Find(std::type_index(type)))
    return info->fullName;
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // "a::b::C" becomes "a.b.C", the dotted form SimpleClassName expects.
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    name.replace(at, 2, ".");
  return name;
}

std::string SimpleClassName(const std::type_info& type) {
  return engine::ClassRegistry::SimpleName(FullClassName(type));
}

bool IsLiveNode(const engine::Node* node) {
  if (!node || !node->isLive()) return false;
  // The walk starts at the node itself and climbs to the root, so one destroyed ancestor is enough
  // to rule it out.
  for (const engine::Node* n = node; n; n = n->parent())
    if (n->isDestroyed()) return false;
  return true;
}

engine::Node* CreatePersistentNode(const std::string& name) {
  engine::Engine* world = engine::Engine::Current();
  if (!world) return nullptr;
  return world->persistentRoot()->CreateChild(name);
}

}  // namespace korvex::detail
