#pragma once
// One official rank of the ladder (table Data/Fame): its number, title and the passed-level count at
// which it is reached. Rows are numbered 1 … N without gaps; the first row is reached at 0.
#include <string>
#include <string_view>
#include <tuple>

#include "tables/attribute_column_num.hpp"
#include "tables/template_object.hpp"

namespace Template::TemplateData {

class FameObject : public TemplateObject {
 public:
  static constexpr std::string_view kTypeName = "Template.TemplateData.FameObject";

  std::string fame;
  int levelId = -1;

  static auto Columns() {
    return std::make_tuple(Template::Column(AttributeColumnNum(0), &FameObject::id),
                           Template::Column(AttributeColumnNum(1), &FameObject::fame),
                           Template::Column(AttributeColumnNum(2), &FameObject::levelId));
  }
};

}  // namespace Template::TemplateData
