/*
 * Does the reporting side of child lookup: it finds a component type's registered name and words
 * the load error for a missing node or component.
 */
#include "engine/resources/require_child.hpp"

#include <typeindex>

#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"

namespace engine {

std::string ComponentClassName(const std::type_info& type) {
  if (const ClassInfo* info = ClassRegistry::Get().Find(std::type_index(type))) return info->fullName;
  return type.name();
}

void ReportMissingReference(const Node* from, std::string_view path, std::string_view component) {
  if (!from) {
    Log::Error("load error: the reference '" + std::string(path) + "' was looked up from no node");
    return;
  }
  std::string full = from->Path();
  // A start node at "Menu" with the path "Bottom/Start" is reported as "Menu/Bottom/Start"; an
  // empty path adds no slash.
  if (!path.empty()) full += "/" + std::string(path);
  if (component.empty())
    Log::Error("load error: '" + full + "' is missing (a reference of '" + from->Path() + "')");
  else
    Log::Error("load error: '" + full + "' has no " + std::string(component) +
               " component (a reference of '" + from->Path() + "')");
}

}  // namespace engine
