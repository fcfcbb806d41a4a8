#pragma once
// The registry of the program's classes by name. Every component class joins it (so templates can
// create components by class name); message and record classes may join it too. Each module registers
// its classes in one function, and modules register in program order: the order of lookups depends on it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

struct ClassInfo {
  std::string module;
  std::string fullName;    // namespace included, '.'-separated ("KorvexGames.ad.AdManager")
  std::string simpleName;  // the part after the last '.'
  std::type_index type;
  std::function<std::unique_ptr<Component>()> createComponent;  // empty for non-components
  // A component class's declared properties: the keys its templates may give.
  std::vector<std::string> properties;
  bool HasProperty(std::string_view key) const;
};

class ClassRegistry {
 public:
  static ClassRegistry& Get();

  template <class T>
  void Register(std::string_view module, std::string_view fullName) {
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                  !std::is_abstract_v<T>)
      create = [] { return std::make_unique<T>(); };
    std::vector<std::string> properties;
    if constexpr (std::is_base_of_v<Component, T>)
      for (std::string_view key : engine::PropertyNames<T>()) properties.emplace_back(key);
    Add(ClassInfo{std::string(module), std::string(fullName), SimpleName(fullName), typeid(T),
                  std::move(create), std::move(properties)});
  }
  void Add(ClassInfo info);

  const std::vector<ClassInfo>& all() const { return classes_; }
  const ClassInfo* FindFullName(std::string_view fullName) const;
  const ClassInfo* FindSimpleName(std::string_view simpleName) const;
  // Full name first, then simple name (the order the game's lookups use).
  const ClassInfo* Find(std::string_view name) const;
  const ClassInfo* Find(std::type_index type) const;
  template <class T>
  const ClassInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // Creates a registered component by name; null (and an error log) if unknown or not a component.
  std::unique_ptr<Component> CreateComponent(std::string_view name) const;
  // The registered full name of a component's class, or its C++ type name if unregistered.
  std::string NameOf(const Component& component) const;

  static std::string SimpleName(std::string_view fullName);

 private:
  std::vector<ClassInfo> classes_;
};

}  // namespace engine
