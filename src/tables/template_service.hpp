#pragma once
// The store of every loaded designer table: rows by row type and id.
//
//   Template::TemplateService::Instance().Parse<FameObject>(text);
//   if (auto row = Template::TemplateService::Instance().Get<FameObject>(3)) use(row->fame);
//
// Table text (UTF-8): line 1 is a header and is skipped; every following line is one row whose cells are
// separated by "," (no quoting; a cell keeps its spaces; a line's CR before its LF is dropped). Reading
// stops at the end of the text or at the first line whose length after trimming white space is below 2
// characters (code points), which includes an empty line. A malformed row — fewer cells than a column
// needs, a number that does not parse, an id already in the table — is logged with the table's name and
// its line number, and skipped; the rest of the table loads.
//
// A table is parsed once: a second Parse of a loaded type is ignored. Rows are shared and read-only.
// ResetInstance() forgets every table (tests). Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/log.hpp"
#include "tables/attribute_column_num.hpp"
#include "tables/template_object.hpp"
#include "util/singleton.hpp"

namespace Template {

// A cell read by its field's type.
using ParsedValue = std::variant<int, float, std::vector<int>, std::string>;

// A row type: derives from TemplateObject, names itself and lists its columns.
template <class T>
concept TableRow =
    std::is_base_of_v<TemplateData::TemplateObject, T> && std::is_default_constructible_v<T> && requires {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
  T::Columns();
};

// "Data/Fame" for "Template.TemplateData.FameObject": every "Object" removed, trimmed, the part after
// the last "." (or "::"), prefixed with "Data/".
std::string TemplateResourceName(std::string_view fullTypeName);

class TemplateService : public korvex::Singleton<TemplateService> {
 public:
  using Row = std::shared_ptr<const TemplateData::TemplateObject>;
  using Table = std::map<int, Row>;

  // A cell's value by its field's type:
  //   Int       empty: -1; else a decimal integer, white space around it allowed
  //   Float     empty: -1; with "%": every "%" made a space, trimmed, parsed, divided by 100 (35% is
  //             0.35); else parsed as a number
  //   IntArray  empty: {0}; else split at "#", each piece an integer or 0 when it is not one
  //   String    the text as it is
  // A number that does not parse gives the empty value and, when `error` is given, says why there.
  static ParsedValue GetParsedValue(FieldType type, std::string_view text, std::string* error = nullptr);

  // The cells of one line, split at ",".
  static std::vector<std::string_view> SplitCells(std::string_view line);

  // Builds a row from its cells: every column read into its field, then PatchUp(). Null when a column
  // is missing or a number does not parse (`error` then says which).
  template <TableRow T>
  static std::shared_ptr<T> ParseTableRow(const std::vector<std::string_view>& cells,
                                          std::string* error = nullptr);

  // Loads T's table from its text unless it is loaded already.
  template <TableRow T>
  void Parse(std::string_view text);

  template <TableRow T>
  bool IsLoaded() const {
    return _tables.count(typeid(T)) > 0;
  }

  // The row of an id; null (and an error logged) when T's table is not loaded or has no such row.
  template <TableRow T>
  std::shared_ptr<const T> Get(int id) const;

  // A new map of every row of T's table; nothing (and an error logged) when it is not loaded.
  template <TableRow T>
  std::optional<std::map<int, std::shared_ptr<const T>>> GetAll() const;

 private:
  friend class korvex::Singleton<TemplateService>;
  TemplateService() = default;

  // Reads the rows of a table text; the builder makes one row from its cells.
  using RowBuilder = std::shared_ptr<TemplateData::TemplateObject> (*)(const std::vector<std::string_view>&,
                                                                       std::string*);
  static Table ParseTable(std::string_view text, std::string_view typeName, RowBuilder build);
  static void LogNotLoaded(std::string_view typeName);
  static void LogNoRow(std::string_view typeName, int id);

  std::map<std::type_index, Table> _tables;
};

template <TableRow T>
std::shared_ptr<T> TemplateService::ParseTableRow(const std::vector<std::string_view>& cells,
                                                  std::string* error) {
  auto row = std::make_shared<T>();
  bool ok = true;
  std::apply(
      [&](const auto&... column) {
        (
            [&] {
              if (!ok) return;
              const int col = column.column.col;
              if (col < 0 || static_cast<size_t>(col) >= cells.size()) {
                if (error)
                  *error = "column " + std::to_string(col) + " is missing (the row has " +
                           std::to_string(cells.size()) + " cells)";
                ok = false;
                return;
              }
              std::string why;
              ParsedValue value = GetParsedValue(column.type, cells[col], &why);
              if (!why.empty()) {
                if (error) *error = "column " + std::to_string(col) + ": " + why;
                ok = false;
                return;
              }
              using M = std::remove_cvref_t<decltype((*row).*(column.member))>;
              (*row).*(column.member) = std::get<M>(std::move(value));
            }(),
            ...);
      },
      T::Columns());
  if (!ok) return nullptr;
  row->PatchUp();
  return row;
}

template <TableRow T>
void TemplateService::Parse(std::string_view text) {
  if (IsLoaded<T>()) return;
  RowBuilder build = [](const std::vector<std::string_view>& cells,
                        std::string* error) -> std::shared_ptr<TemplateData::TemplateObject> {
    return ParseTableRow<T>(cells, error);
  };
  _tables[typeid(T)] = ParseTable(text, T::kTypeName, build);
}

template <TableRow T>
std::shared_ptr<const T> TemplateService::Get(int id) const {
  auto table = _tables.find(typeid(T));
  if (table == _tables.end()) {
    LogNotLoaded(T::kTypeName);
    return nullptr;
  }
  auto row = table->second.find(id);
  if (row == table->second.end()) {
    LogNoRow(T::kTypeName, id);
    return nullptr;
  }
  return std::static_pointer_cast<const T>(row->second);
}

template <TableRow T>
std::optional<std::map<int, std::shared_ptr<const T>>> TemplateService::GetAll() const {
  auto table = _tables.find(typeid(T));
  if (table == _tables.end()) {
    LogNotLoaded(T::kTypeName);
    return std::nullopt;
  }
  std::map<int, std::shared_ptr<const T>> rows;
  for (const auto& [id, row] : table->second) rows.emplace(id, std::static_pointer_cast<const T>(row));
  return rows;
}

}  // namespace Template
