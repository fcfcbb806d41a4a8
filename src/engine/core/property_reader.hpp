#pragma once
// Reads a component's properties from a template object, key by key. A key that is absent leaves the
// value as it is; a key with the wrong type or a bad value is logged with where it came from (the
// component and node) and leaves the value as it is.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/json_record.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Component;

// A value a template may give by name (an enum's names, "Bold" / "Normal" for a flag).
template <class V>
struct Named {
  const char* name;
  V value;
};

class PropertyReader {
 public:
  PropertyReader(const nlohmann::json& properties, std::string where);
  // While a template loads: its file, node and component ("UI/MainScene: Canvas/Start (Image)"); else
  // "engine.Image on 'Canvas/Panel'" (the node part when the component is attached).
  static std::string Where(const Component& component);

  bool Has(std::string_view key) const;
  void Read(std::string_view key, float& out) const;
  void Read(std::string_view key, int& out) const;
  void Read(std::string_view key, bool& out) const;
  void Read(std::string_view key, std::string& out) const;
  void Read(std::string_view key, Color& out) const;       // "#RRGGBB" or "#RRGGBBAA"
  void Read(std::string_view key, Vec2& out) const;        // [x, y] or {"x":…, "y":…}
  void Read(std::string_view key, float (&out)[4]) const;  // [a, b, c, d]
  // An enum by name (case-insensitive) or by its number.
  template <class E>
  void ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<const char*, E>> names) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (v->is_number_integer()) {
      int n = v->get<int>();
      if (n >= 0 && n < static_cast<int>(names.size())) {
        out = (names.begin() + n)->second;
        return;
      }
    } else if (v->is_string()) {
      for (auto& [name, value] : names)
        if (EqualsNoCase(v->get<std::string>(), name)) {
          out = value;
          return;
        }
    }
    Bad(key, *v, "one of its names");
  }
  // A value by one of its names (case-insensitive) or by its place in the list.
  template <class V>
  void ReadNamed(std::string_view key, V& out, std::span<const Named<V>> names) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (v->is_number_integer()) {
      auto n = v->get<long long>();
      if (n >= 0 && n < static_cast<long long>(names.size())) {
        out = names[static_cast<size_t>(n)].value;
        return;
      }
    } else if (v->is_string()) {
      for (const auto& [name, value] : names)
        if (EqualsNoCase(v->get<std::string>(), name)) {
          out = value;
          return;
        }
    }
    Bad(key, *v, "one of its names");
  }
  // Any other value JSON records understand (lists, optional values, nested records, ...); a value
  // that does not fit is reported and leaves `out` as it was.
  template <class T>
  void ReadJson(std::string_view key, T& out) const {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    JsonReader reader(where_);
    T read = out;
    if (JsonRead(*v, read, reader, std::string(key)) && reader.ok()) out = std::move(read);
  }
  const std::string& where() const { return where_; }
  // Logs "<where>: '<key>' should be <expected>, got <value>; keeping the default".
  void Bad(std::string_view key, const nlohmann::json& value, std::string_view expected) const;

  // Clamps a number already read into a range, logging when it was outside.
  void Clamp(std::string_view key, float& value, float lo, float hi) const;

  // The value given for a key, or null.
  const nlohmann::json* Find(std::string_view key) const;

 private:
  static bool EqualsNoCase(std::string_view a, std::string_view b);

  const nlohmann::json& props_;
  std::string where_;
};

}  // namespace engine
