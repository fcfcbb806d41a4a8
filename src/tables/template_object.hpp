#pragma once
// The base of every designer-table row: the row's key and the hook run once after its fields are set.
//
// A row type derives from TemplateObject, names itself and lists its columns next to its fields:
//
//   class FameObject : public TemplateObject {
//    public:
//     static constexpr std::string_view kTypeName = "Template.TemplateData.FameObject";
//     std::string fame;  // column 1
//     int levelId = -1;  // column 2
//     static auto Columns() {
//       return std::make_tuple(Template::Column(AttributeColumnNum(0), &FameObject::id),
//                              Template::Column(AttributeColumnNum(1), &FameObject::fame),
//                              Template::Column(AttributeColumnNum(2), &FameObject::levelId));
//     }
//   };
//
// kTypeName is the row type's full name: the log texts print it and the table's resource name is made
// from it (Data/Fame for FameObject, see TemplateResourceName).
#include <string_view>

namespace Template::TemplateData {

class TemplateObject {
 public:
  static constexpr std::string_view kTypeName = "Template.TemplateData.TemplateObject";

  TemplateObject() = default;
  TemplateObject(const TemplateObject&) = default;
  TemplateObject& operator=(const TemplateObject&) = default;
  virtual ~TemplateObject();

  // Called once on each row after all of its columns are read; a row type derives values here.
  virtual void PatchUp() {}

  // The row's key, unique within its table (column 0).
  int id = -1;
};

}  // namespace Template::TemplateData
