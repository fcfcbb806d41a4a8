#pragma once
// Components find the references a scene would have given them by child name, in Awake:
//
//   void Awake() override {
//     startButton_ = engine::RequireChild<Button>(this, "Bottom/StartButton");
//     title_ = engine::RequireChild(this, "Title");  // the node itself
//   }
//
// A missing child (or a child without the component asked for) is a load-time error naming the full
// path; the result is then null and the component must cope with it.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/node.hpp"

namespace engine {

// Logs "load error: ..." for a reference that is not there; `component` is empty for a missing node.
void ReportMissingReference(const Node* from, std::string_view path, std::string_view component);
// The name a component class is registered under (its C++ name when unregistered).
std::string ComponentClassName(const std::type_info& type);

template <class T = Node>
T* RequireChild(const Node* node, std::string_view path) {
  Node* child = node ? node->Find(path) : nullptr;
  if (!child) {
    ReportMissingReference(node, path, {});
    return nullptr;
  }
  if constexpr (std::is_same_v<T, Node>) {
    return child;
  } else {
    T* found = child->GetComponent<T>();
    if (!found) ReportMissingReference(node, path, ComponentClassName(typeid(T)));
    return found;
  }
}

template <class T = Node>
T* RequireChild(const Component* from, std::string_view path) {
  return RequireChild<T>(from ? from->node() : nullptr, path);
}

}  // namespace engine
