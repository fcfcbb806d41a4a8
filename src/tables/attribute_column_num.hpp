#pragma once
// The column a row field is read from, kept next to the field in the row type's Columns() table:
//
//   Template::Column(AttributeColumnNum(2), &FameObject::levelId)
//
// Column numbers are zero-based, may come in any order, and columns no field names are ignored.
// The field's C++ type decides how its cell is read (TemplateFieldType): int, float, std::vector<int>
// (cells like "3#5#8") or std::string.
#include <string>
#include <type_traits>
#include <vector>

namespace Template {

struct AttributeColumnNum {
  constexpr explicit AttributeColumnNum(int col) : col(col) {}
  int col;
};

// How a cell is turned into a field value (see TemplateService::GetParsedValue).
enum class FieldType { Int, Float, IntArray, String };

template <class M>
constexpr FieldType TemplateFieldType() {
  if constexpr (std::is_same_v<M, int>)
    return FieldType::Int;
  else if constexpr (std::is_same_v<M, float>)
    return FieldType::Float;
  else if constexpr (std::is_same_v<M, std::vector<int>>)
    return FieldType::IntArray;
  else if constexpr (std::is_same_v<M, std::string>)
    return FieldType::String;
  else
    static_assert(!sizeof(M), "a table field is an int, a float, a std::vector<int> or a std::string");
}

// One (column, field) pair of a row type. Row may be a base of the row type (TemplateObject::id).
template <class Row, class M>
struct TemplateColumn {
  AttributeColumnNum column;
  M Row::*member;
  static constexpr FieldType type = TemplateFieldType<M>();
};

template <class Row, class M>
constexpr TemplateColumn<Row, M> Column(AttributeColumnNum column, M Row::*member) {
  return {column, member};
}

}  // namespace Template

using Template::AttributeColumnNum;
