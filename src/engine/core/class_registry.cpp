/*
 * Keeps class descriptions in one vector in registration order and searches it from the front, so
 * the earliest registration wins when entries share a name or type. Creating a component and
 * naming one both go through the Find overloads. The pointers returned point into that vector, so
 * do not hold one across a later Add.
 */
#include "engine/core/class_registry.hpp"

#include "engine/core/log.hpp"

namespace engine {

bool ClassInfo::HasProperty(std::string_view key) const {
  for (const auto& p : properties)
    if (p == key) return true;
  return false;
}

ClassRegistry& ClassRegistry::Get() {
  static ClassRegistry registry;
  return registry;
}

std::string ClassRegistry::SimpleName(std::string_view fullName) {
  size_t dot = fullName.rfind('.');
  return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

void ClassRegistry::Add(ClassInfo info) {
  // A duplicate means the same type and the same full name. One type under a second name is kept
  // as a further entry, and NameOf then reports the first.
  for (auto& c : classes_)
    if (c.type == info.type && c.fullName == info.fullName) return;  // registering twice is harmless
  classes_.push_back(std::move(info));
}

const ClassInfo* ClassRegistry::FindFullName(std::string_view fullName) const {
  for (auto& c : classes_)
    if (c.fullName == fullName) return &c;
  return nullptr;
}

const ClassInfo* ClassRegistry::FindSimpleName(std::string_view simpleName) const {
  for (auto& c : classes_)
    if (c.simpleName == simpleName) return &c;
  return nullptr;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
  if (auto* c = FindFullName(name)) return c;
  return FindSimpleName(name);
}

const ClassInfo* ClassRegistry::Find(std::type_index type) const {
  for (auto& c : classes_)
    if (c.type == type) return &c;
  return nullptr;
}

std::unique_ptr<Component> ClassRegistry::CreateComponent(std::string_view name) const {
  const ClassInfo* info = Find(name);
  if (!info) {
    Log::Error("no class is registered under the name '" + std::string(name) + "'");
    return nullptr;
  }
  if (!info->createComponent) {
    Log::Error("the class '" + std::string(name) + "' is not a component that can be created");
    return nullptr;
  }
  return info->createComponent();
}

std::string ClassRegistry::NameOf(const Component& component) const {
  // typeid on the reference yields the object's dynamic class, so a component passed as its base
  // is still named by its own class.
  if (auto* info = Find(std::type_index(typeid(component)))) return info->fullName;
  return typeid(component).name();
}

}  // namespace engine
