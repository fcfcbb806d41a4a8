#include "engine/core/json_record.hpp"

#include <cstdio>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::string Describe(const nlohmann::json& j) {
  std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(j.type_name()) + " " + text;
}

bool ReadNumber(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  out = static_cast<float>(j.get<double>());
  return true;
}

// Reads [a, b, ...] (min..max numbers) or an object of the named keys into `out`.
bool ReadComponents(const nlohmann::json& j, float* out, size_t min, size_t max, const char* const* names) {
  float values[4] = {0, 0, 0, 0};
  if (j.is_array()) {
    if (j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadNumber(j[i], values[i])) return false;
  } else if (j.is_object()) {
    for (size_t i = 0; i < max; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end()) {
        if (i < min) return false;
        continue;
      }
      if (!ReadNumber(*it, values[i])) return false;
    }
  } else {
    return false;
  }
  for (size_t i = 0; i < max; ++i) out[i] = values[i];
  return true;
}

const char* const kXyz[] = {"x", "y", "z"};

int ToByte(float v) {
  float c = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<int>(std::lround(c * 255.f));
}

}  // namespace

bool JsonReader::Report(std::string_view where, std::string_view expected, const nlohmann::json& found) {
  ++problems_;
  std::string field = where.empty() ? "the document" : "'" + std::string(where) + "'";
  Log::Warning(source_ + ": " + field + " should be " + std::string(expected) + " but is " + Describe(found) +
               "; it keeps its default");
  return false;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source) {
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    Log::Error(std::string(source) + ": not valid JSON: " + e.what());
  }
  return std::nullopt;
}

bool JsonCodec<Vec2>::Read(const nlohmann::json& j, Vec2& out, JsonReader& r, const std::string& where) {
  float v[3];
  if (!ReadComponents(j, v, 2, 2, kXyz)) return r.Report(where, "a point [x, y]", j);
  out = {v[0], v[1]};
  return true;
}

nlohmann::json JsonCodec<Vec2>::Write(const Vec2& v) {
  return nlohmann::json::array({json_detail::ShortestDouble(v.x), json_detail::ShortestDouble(v.y)});
}

bool JsonCodec<Vec3>::Read(const nlohmann::json& j, Vec3& out, JsonReader& r, const std::string& where) {
  float v[3];
  if (!ReadComponents(j, v, 2, 3, kXyz)) return r.Report(where, "a point [x, y, z]", j);
  out = {v[0], v[1], v[2]};
  return true;
}

nlohmann::json JsonCodec<Vec3>::Write(const Vec3& v) {
  return nlohmann::json::array(
      {json_detail::ShortestDouble(v.x), json_detail::ShortestDouble(v.y), json_detail::ShortestDouble(v.z)});
}

bool JsonCodec<Color>::Read(const nlohmann::json& j, Color& out, JsonReader& r, const std::string& where) {
  static const char* const kRgba[] = {"r", "g", "b", "a"};
  if (j.is_string()) {
    Color c;
    if (!Color::FromHex(j.get_ref<const std::string&>().c_str(), c))
      return r.Report(where, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
    out = c;
    return true;
  }
  float v[4] = {0, 0, 0, 1};
  bool hasAlpha = (j.is_array() && j.size() == 4) || (j.is_object() && j.contains("a"));
  if (!ReadComponents(j, v, 3, 4, kRgba)) return r.Report(where, "a colour \"#RRGGBB\" or [r, g, b, a]", j);
  out = {v[0], v[1], v[2], hasAlpha ? v[3] : 1.f};
  return true;
}

nlohmann::json JsonCodec<Color>::Write(const Color& c) {
  char buf[16];
  if (ToByte(c.a) == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  return buf;
}

}  // namespace engine
