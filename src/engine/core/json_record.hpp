#pragma once
// Records read from and written to JSON by exact field name. A record declares its fields once, in its
// own body, either with the member names as the keys:
//
//   struct LevelEntry {
//     int id = 0;
//     std::string word;
//     std::vector<int> cells;
//     std::optional<std::string> hint;
//     JSON_FIELDS(LevelEntry, id, word, cells, hint)
//   };
//
// or, when a key is not a valid member name, with a table of (key, member) pairs:
//
//   static auto JsonFields() {
//     return std::make_tuple(engine::MakeJsonField("class", &Entry::className), ...);
//   }
//
// Reading is forgiving: a missing key keeps the member's default, an unknown key is ignored, and a value
// of the wrong type is reported (a warning naming the source, the field and the type expected) while that
// member keeps its default. Nested records, vectors, maps (text or integer keys), optional members,
// enums (as their number), engine::Vec2 / Vec3 / Color and raw nlohmann::json members are understood.
// A vector element or map entry of the wrong type is reported and left out. Nothing throws out of here.
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/json_source.hpp"
#include "engine/core/math.hpp"

namespace engine {

template <class T, class M>
struct JsonField {
  std::string_view name;
  M T::*member;
};

template <class T, class M>
constexpr JsonField<T, M> MakeJsonField(std::string_view name, M T::*member) {
  return {name, member};
}

// Collects what did not fit while one document is read, and reports each problem as it is found.
class JsonReader {
 public:
  explicit JsonReader(std::string_view source) : source_(source) {}
  // Logs "<source>: '<where>' should be <expected> but is <found>; ..." and returns false.
  bool Report(std::string_view where, std::string_view expected, const nlohmann::json& found);
  bool ok() const { return problems_ == 0; }
  int problems() const { return problems_; }
  const std::string& source() const { return source_; }

 private:
  std::string source_;
  int problems_ = 0;
};

// Custom conversions: specialise with
//   static bool Read(const nlohmann::json&, T&, JsonReader&, const std::string& where);
//   static nlohmann::json Write(const T&);
template <class T>
struct JsonCodec;

template <class T>
concept JsonRecord = requires {
  T::JsonFields();
};

template <class T>
concept HasJsonCodec = requires(const nlohmann::json& j, T& v, JsonReader& r, const std::string& w) {
  { JsonCodec<T>::Read(j, v, r, w) } -> std::same_as<bool>;
  { JsonCodec<T>::Write(v) } -> std::same_as<nlohmann::json>;
};

// [x, y] or {"x": .., "y": ..}.
template <>
struct JsonCodec<Vec2> {
  static bool Read(const nlohmann::json& j, Vec2& out, JsonReader& r, const std::string& where);
  static nlohmann::json Write(const Vec2& v);
};

// [x, y], [x, y, z] or {"x": .., "y": .., "z": ..}; a missing z is 0.
template <>
struct JsonCodec<Vec3> {
  static bool Read(const nlohmann::json& j, Vec3& out, JsonReader& r, const std::string& where);
  static nlohmann::json Write(const Vec3& v);
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1. Written as "#RRGGBB(AA)".
template <>
struct JsonCodec<Color> {
  static bool Read(const nlohmann::json& j, Color& out, JsonReader& r, const std::string& where);
  static nlohmann::json Write(const Color& c);
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class>
inline constexpr bool kAlwaysFalse = false;

inline std::string Join(const std::string& where, std::string_view name) {
  return where.empty() ? std::string(name) : where + "." + std::string(name);
}

inline std::string Index(const std::string& where, size_t i) {
  return where + "[" + std::to_string(i) + "]";
}

// Floats are written in their shortest round-trip form (0.3f as 0.3, not 0.30000001192092896).
template <class F>
double ShortestDouble(F value) {
  if constexpr (std::is_same_v<F, float>) {
    if (!std::isfinite(value)) return 0.0;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
  } else {
    return std::isfinite(static_cast<double>(value)) ? static_cast<double>(value) : 0.0;
  }
}

template <class I>
bool ReadInteger(const nlohmann::json& j, I& out, JsonReader& r, const std::string& where) {
  bool fits = false;
  I value{};
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    fits = std::in_range<I>(v);
    value = static_cast<I>(v);
  } else if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    fits = std::in_range<I>(v);
    value = static_cast<I>(v);
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // A whole number written as 3.0 is still that number.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18) {
      auto v = static_cast<int64_t>(d);
      fits = std::in_range<I>(v);
      value = static_cast<I>(v);
    } else {
      return r.Report(where, "a whole number", j);
    }
  } else {
    return r.Report(where, "a whole number", j);
  }
  if (!fits) {
    return r.Report(where,
                    "a whole number from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
                        std::to_string(std::numeric_limits<I>::max()),
                    j);
  }
  out = value;
  return true;
}

template <class K>
bool ReadKey(const std::string& text, K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    key = text;
    return true;
  } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), key);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
  } else {
    static_assert(kAlwaysFalse<K>, "map keys are texts or integers");
  }
}

template <class K>
std::string WriteKey(const K& key) {
  if constexpr (std::is_same_v<K, std::string>)
    return key;
  else
    return std::to_string(key);
}

}  // namespace json_detail

// Reads `j` into `out`. Returns false, reporting it and leaving `out` as it was, when `j` is not of the
// kind `out` needs; problems inside (a field, an element) are reported and counted in `r` only.
template <class T>
bool JsonRead(const nlohmann::json& j, T& out, JsonReader& r, const std::string& where) {
  using namespace json_detail;
  if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = j;
    return true;
  } else if constexpr (HasJsonCodec<T>) {
    return JsonCodec<T>::Read(j, out, r, where);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return r.Report(where, "true or false", j);
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(j, out, r, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return r.Report(where, "a number", j);
    out = static_cast<T>(j.get<double>());
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> v{};
    if (!ReadInteger(j, v, r, where)) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return r.Report(where, "a text", j);
    out = j.get<std::string>();
    return true;
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type v{};
    if (!JsonRead(j, v, r, where)) return false;
    out = std::move(v);
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return r.Report(where, "an array", j);
    T values;
    values.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      typename T::value_type v{};
      if (JsonRead(j[i], v, r, Index(where, i))) values.push_back(std::move(v));
    }
    out = std::move(values);
    return true;
  } else if constexpr (IsMap<T>::value) {
    if (!j.is_object()) return r.Report(where, "an object", j);
    T values;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::key_type key{};
      if (!ReadKey(it.key(), key)) {
        r.Report(Join(where, it.key()), "an entry with a whole-number key", it.value());
        continue;
      }
      typename T::mapped_type v{};
      if (JsonRead(it.value(), v, r, Join(where, it.key()))) values.emplace(std::move(key), std::move(v));
    }
    out = std::move(values);
    return true;
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) return r.Report(where, "an object", j);
    std::apply(
        [&](const auto&... field) {
          (
              [&] {
                auto it = j.find(field.name);
                if (it != j.end()) JsonRead(*it, out.*(field.member), r, Join(where, field.name));
              }(),
              ...);
        },
        T::JsonFields());
    return true;
  } else {
    static_assert(kAlwaysFalse<T>, "this type has no JSON mapping: declare JSON_FIELDS or a JsonCodec");
  }
}

template <class T>
nlohmann::json JsonWrite(const T& value) {
  using namespace json_detail;
  if constexpr (std::is_same_v<T, nlohmann::json>) {
    return value;
  } else if constexpr (HasJsonCodec<T>) {
    return JsonCodec<T>::Write(value);
  } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_floating_point_v<T>) {
    return ShortestDouble(value);
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? JsonWrite(*value) : nlohmann::json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& v : value) a.push_back(JsonWrite<typename T::value_type>(v));
    return a;
  } else if constexpr (IsMap<T>::value) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [k, v] : value) o[WriteKey(k)] = JsonWrite(v);
    return o;
  } else if constexpr (JsonRecord<T>) {
    nlohmann::json o = nlohmann::json::object();
    std::apply(
        [&](const auto&... field) {
          (
              [&] {
                const auto& member = value.*(field.member);
                using M = std::remove_cvref_t<decltype(member)>;
                if constexpr (IsOptional<M>::value) {
                  if (!member) return;  // an absent optional member is left out
                }
                o[std::string(field.name)] = JsonWrite(member);
              }(),
              ...);
        },
        T::JsonFields());
    return o;
  } else {
    static_assert(kAlwaysFalse<T>, "this type has no JSON mapping: declare JSON_FIELDS or a JsonCodec");
  }
}

// Every JSON text that comes from outside the program (resource files, saved values, server replies) is
// parsed by the two functions below, within these limits: a text nested deeper or longer than this is
// refused before anything is built from it, because the values the game builds and prints from such a
// text (a copy, a dump in a warning) recurse once per level and would run out of stack. Our deepest
// layout nests 22 levels and our largest file is under half a megabyte.
inline constexpr size_t kMaxJsonDepth = 128;
inline constexpr size_t kMaxJsonBytes = size_t{32} << 20;

// Parses a JSON text within the limits, logging nothing: nullopt, with the reason in `error` ("not valid
// JSON: ...", "nested deeper than 128 levels", "..."), when it cannot be read.
std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string& error,
                                           bool allowComments = true);

// Parses a JSON text (comments allowed); a text that cannot be read is logged as an error naming the
// source ("<source>: not valid JSON: ...", "<source>: not read: nested deeper than 128 levels") and
// gives nullopt.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source);
// The same without logging: the error (naming the source) goes to `error` instead, for callers that
// decide themselves what to report and how often (a server asked again and again).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source, std::string& error);

// Reads a record (or any mapped type) from JSON. True when everything fitted; false when something was
// reported, in which case `out` holds what could be read and the defaults for the rest.
template <class T>
bool FromJson(const nlohmann::json& j, T& out, std::string_view source) {
  JsonReader reader(source);
  try {
    JsonRead(j, out, reader, "");
  } catch (const std::exception& e) {
    // Only a broken mapping gets here; the record keeps what was read so far.
    reader.Report("", std::string("readable data (") + e.what() + ")", j);
  }
  return reader.ok();
}

// The same, naming the source set by the innermost ScopedJsonSource (a template being loaded ...).
template <class T>
bool FromJson(const nlohmann::json& j, T& out) {
  return FromJson(j, out, ScopedJsonSource::Current());
}

// Parses and reads in one go; false on a syntax error too.
template <class T>
bool FromJsonText(std::string_view text, T& out, std::string_view source) {
  auto j = ParseJson(text, source);
  if (!j) return false;
  return FromJson(*j, out, source);
}

template <class T>
nlohmann::json ToJson(const T& value) {
  return JsonWrite(value);
}

}  // namespace engine

// --- JSON_FIELDS(Type, member, ...): the member names are the keys --------------------------------------
#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) \
  ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) \
  ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) \
  ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(Type, ...) \
  __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_HELPER(Type, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_HELPER(Type, first, ...) \
  ::engine::MakeJsonField(#first, &Type::first)       \
      __VA_OPT__(, ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(Type, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_HELPER

#define JSON_FIELDS(Type, ...)                                       \
  static auto JsonFields() {                                         \
    return std::make_tuple(ENGINE_JSON_FOR_EACH(Type, __VA_ARGS__)); \
  }
