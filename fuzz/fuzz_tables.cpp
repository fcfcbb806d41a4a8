// The designer tables (CSV text, "Data/Fame"): parsed into rows by the template service the way the
// main scene loads them, cell by cell by every field type, and judged by the content checker.
#include <string>
#include <vector>

#include "content/content_check.hpp"
#include "fuzz_support.hpp"
#include "tables/fame_object.hpp"
#include "tables/template_service.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string_view text = fuzz::AsText(data, size);

  std::vector<ContentViolation> violations;
  ContentCheck::CheckFame(text, "Data/Fame", violations);

  Template::TemplateService::ResetInstance();
  auto& service = Template::TemplateService::Instance();
  service.Parse<Template::TemplateData::FameObject>(text);
  if (auto all = service.GetAll<Template::TemplateData::FameObject>()) {
    for (const auto& [id, row] : *all) {
      fuzz::Require(row != nullptr, "a loaded row");
      fuzz::Require(service.Get<Template::TemplateData::FameObject>(id) == row, "a row found by its id");
    }
  }

  // Every cell of the first lines as each field type.
  size_t start = 0;
  for (int line = 0; line < 4 && start <= text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    for (std::string_view cell : Template::TemplateService::SplitCells(text.substr(start, end - start))) {
      for (auto type : {Template::FieldType::Int, Template::FieldType::Float, Template::FieldType::IntArray,
                        Template::FieldType::String}) {
        std::string error;
        Template::TemplateService::GetParsedValue(type, cell, &error);
      }
    }
    start = end + 1;
  }
  Template::TemplateService::ResetInstance();
  return 0;
}
