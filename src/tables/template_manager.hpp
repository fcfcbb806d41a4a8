#pragma once
// The scene's door to the designer tables: a single scene component that decides which tables the game
// loads and forwards every lookup to Template::TemplateService (it holds no table of its own).
//
//   Config::TemplateManager::Instance()->Init();                      // Main, at the main scene's start
//   auto rank = Config::TemplateManager::Instance()->GetData<FameObject>(1);
//
// A table is read from the resource named after its row type (TemplateResourceName): FameObject from
// Data/Fame. A missing resource is logged and leaves the table unloaded; lookups then log
// "The data is not loaded yet ==>  <type>" and give nothing.
#include <map>
#include <memory>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"
#include "tables/template_service.hpp"
#include "util/singleton_component.hpp"

namespace Config {

class TemplateManager : public korvex::SingletonComponent<TemplateManager> {
 public:
  TemplateManager() = default;

  void Awake() override { SingletonComponent::Awake(); }

  // LoadAllData().
  void Init();
  // Every table the game uses: the official-rank table (FameObject).
  void LoadAllData();

  template <Template::TableRow T>
  void LoadData() {
    const std::string name = Template::TemplateResourceName(T::kTypeName);
    std::optional<std::string> text = engine::Resources::LoadText(name);
    if (!text) {
      engine::Log::Errorf("[TemplateManager] the table {} is missing; {} stays unloaded", name, T::kTypeName);
      return;
    }
    Template::TemplateService::Instance().Parse<T>(*text);
  }

  template <Template::TableRow T>
  std::shared_ptr<const T> GetData(int id) const {
    return Template::TemplateService::Instance().Get<T>(id);
  }

  template <Template::TableRow T>
  std::optional<std::map<int, std::shared_ptr<const T>>> GetAllData() const {
    return Template::TemplateService::Instance().GetAll<T>();
  }

  // The number of rows of T's table; 0 when it is not loaded (after the not-loaded message).
  template <Template::TableRow T>
  int GetDataCount() const {
    auto all = GetAllData<T>();
    return all ? static_cast<int>(all->size()) : 0;
  }
};

}  // namespace Config
