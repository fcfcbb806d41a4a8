#include "tables/template_manager.hpp"

#include "tables/fame_object.hpp"

namespace Config {

void TemplateManager::Init() {
  LoadAllData();
}

// Each further table needs its own LoadData call here.
void TemplateManager::LoadAllData() {
  LoadData<Template::TemplateData::FameObject>();
}

}  // namespace Config
