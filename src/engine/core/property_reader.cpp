/*
 * Turns the values of one JSON object into typed variables: each Read looks its key up through
 * Find, checks the JSON type and only then writes the output. An absent key passes silently, while
 * a value of the wrong shape goes to Bad, which logs it and leaves the output alone. Clamp is a
 * second step for a number already read, and it does change the value.
 */
#include "engine/core/property_reader.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/class_registry.hpp"
#include "engine/core/json_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"

namespace engine {

// props_ is a reference, so the JSON must outlive the reader. Null counts as having no properties
// and is not logged; another non-object is logged once here, and Find then treats every key as
// absent.
PropertyReader::PropertyReader(const nlohmann::json& properties, std::string where)
    : props_(properties), where_(std::move(where)) {
  if (!props_.is_object() && !props_.is_null())
    Log::Errorf("{}: the properties should be an object, got {}; using the defaults", where_, props_.dump());
}

std::string PropertyReader::Where(const Component& component) {
  // A template being loaded names the file, the node and the component itself.
  if (const std::string& source = ScopedJsonSource::Current(); source != "json") return source;
  std::string where = ClassRegistry::Get().NameOf(component);
  if (component.node()) where += " on '" + component.node()->Path() + "'";
  return where;
}

const nlohmann::json* PropertyReader::Find(std::string_view key) const {
  if (!props_.is_object()) return nullptr;
  auto it = props_.find(key);
  return it == props_.end() ? nullptr : &*it;
}

// A key given as null is present too, so the typed reads below report it as a bad value.
bool PropertyReader::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

void PropertyReader::Bad(std::string_view key, const nlohmann::json& value, std::string_view expected) const {
  Log::Errorf("{}: '{}' should be {}, got {}; keeping the default", where_, key, expected, value.dump());
}

bool PropertyReader::EqualsNoCase(std::string_view a, std::string_view b) {
  // The size test comes first so that std::equal cannot read past b; std::tolower is undefined for
  // negative char values, hence the casts.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void PropertyReader::Read(std::string_view key, float& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_number()) {
      out = v->get<float>();
    } else {
      Bad(key, *v, "a number");
    }
  }
}

void PropertyReader::Read(std::string_view key, int& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_number()) {
      double d = v->get<double>();
      // The limit keeps the rounded result inside a 32-bit int. Fractions are accepted, with
      // halves going away from zero: 2.5 becomes 3 and -2.5 becomes -3.
      if (d > 1e9 || d < -1e9) {
        Bad(key, *v, "a whole number in range");
      } else {
        out = static_cast<int>(std::lround(d));
      }
    } else {
      Bad(key, *v, "a whole number");
    }
  }
}

void PropertyReader::Read(std::string_view key, bool& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_boolean()) {
      out = v->get<bool>();
    } else {
      Bad(key, *v, "true or false");
    }
  }
}

void PropertyReader::Read(std::string_view key, std::string& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_string()) {
      out = v->get<std::string>();
    } else {
      Bad(key, *v, "a string");
    }
  }
}

void PropertyReader::Read(std::string_view key, Color& out) const {
  if (const auto* v = Find(key)) {
    Color c;
    // Parsing goes into a local, so a text that fails halfway cannot leave out partly changed.
    if (v->is_string() && Color::FromHex(v->get<std::string>().c_str(), c)) {
      out = c;
    } else {
      Bad(key, *v, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
  }
}

void PropertyReader::Read(std::string_view key, Vec2& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
      out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    } else if (v->is_object() && v->contains("x") && v->contains("y") && (*v)["x"].is_number() &&
               (*v)["y"].is_number()) {
      out = {(*v)["x"].get<float>(), (*v)["y"].get<float>()};
    } else {
      Bad(key, *v, "[x, y]");
    }
  }
}

void PropertyReader::Read(std::string_view key, float (&out)[4]) const {
  if (const auto* v = Find(key)) {
    // All four are checked before the first write, so [1, 2, 3, "x"] changes nothing.
    if (v->is_array() && v->size() == 4 &&
        std::all_of(v->begin(), v->end(), [](auto& e) { return e.is_number(); })) {
      for (int i = 0; i < 4; ++i) out[i] = (*v)[i].get<float>();
    } else {
      Bad(key, *v, "four numbers");
    }
  }
}

void PropertyReader::Clamp(std::string_view key, float& value, float lo, float hi) const {
  // NaN fails both comparisons and so reaches the correction, where std::clamp would hand it back;
  // lo is used instead. In 0..1, 1.5 becomes 1.
  if (value >= lo && value <= hi) return;
  float c = std::isnan(value) ? lo : std::clamp(value, lo, hi);
  Log::Errorf("{}: '{}' is {} but must lie in {}..{}; using {}", where_, key, value, lo, hi, c);
  value = c;
}

}  // namespace engine
