/*
 * Parses JSON text within size and depth limits, and converts points and colours to and from JSON
 * values. TryParseJson checks the length, then runs the parser's events through LimitedDomBuilder,
 * which builds the value and can end the parse early; the ParseJson overloads add the source name,
 * and one of them logs. The codecs read into locals and assign `out` only on success. A mismatch
 * goes to JsonReader::Report, which counts it and logs a shortened form of the value found.
 */
#include "engine/core/json_record.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr size_t kPreviewBytes = 40;

// Appends the start of j's JSON text to `out` until `out` holds more than `limit` bytes. Each level
// writes a bracket before going down, so however deep or long the value, the work (and the depth of
// the recursion) stays within the limit.
void Preview(const nlohmann::json& j, std::string& out, size_t limit) {
  if (out.size() > limit) return;
  if (j.is_array() || j.is_object()) {
    out += j.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      if (j.is_object()) {
        // The replace handler matters: by default dump throws on invalid UTF-8, and this text is
        // only meant for a message.
        out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ':';
      }
      Preview(*it, out, limit);
    }
    out += j.is_array() ? ']' : '}';
  } else if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    // One byte over the limit is enough for Describe to see that the text was too long. The cut
    // may split a character; the replace handler below copes with the broken end.
    nlohmann::json start = text.substr(0, std::min(text.size(), limit + 1));
    out += start.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

std::string Describe(const nlohmann::json& j) {
  std::string text;
  Preview(j, text, kPreviewBytes);
  if (text.size() > kPreviewBytes) {
    // Leaves room for the dots: 37 + 3 = 40 bytes. text[cut] is the first byte dropped, so while
    // it is a UTF-8 continuation byte the character began earlier. With a two-byte character at 36
    // and 37, cut steps back to 36 and the whole character goes.
    size_t cut = kPreviewBytes - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;  // not inside a character
    text = text.substr(0, cut) + "...";
  }
  return std::string(j.type_name()) + " " + text;
}

// Builds the value as nlohmann's own DOM builder does, and stops the parse as soon as the text nests
// deeper than the limit.
class LimitedDomBuilder {
 public:
  using Json = nlohmann::json;
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit LimitedDomBuilder(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
  bool string(string_t& v) { return dom_.string(v); }
  bool binary(binary_t& v) { return dom_.binary(v); }
  bool key(string_t& v) { return dom_.key(v); }
  // Enter runs first, so a level that is too deep never reaches dom_. Returning false makes
  // sax_parse stop. With a limit of 128, the 129th open bracket is refused.
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    // ParseJson recognises a syntax error by the opening words "not valid JSON", so keep the two
    // in step.
    error_ = std::string("not valid JSON: ") + e.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  bool Enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  size_t depth_ = 0;
  std::string error_;
};

bool ReadNumber(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  out = static_cast<float>(j.get<double>());
  return true;
}

// Reads [a, b, ...] (min..max numbers) or an object of the named keys into `out`.
bool ReadComponents(const nlohmann::json& j, float* out, size_t min, size_t max, const char* const* names) {
  // Values gather here first, so a failure halfway leaves `out` untouched. The four slots mean
  // `max` must not exceed 4.
  float values[4] = {0, 0, 0, 0};
  if (j.is_array()) {
    if (j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadNumber(j[i], values[i])) return false;
  } else if (j.is_object()) {
    for (size_t i = 0; i < max; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end()) {
        // Names are in order of need: those before `min` are required, later ones stay 0 when
        // missing. Other keys in the object are ignored.
        if (i < min) return false;
        continue;
      }
      if (!ReadNumber(*it, values[i])) return false;
    }
  } else {
    return false;
  }
  // Writes all `max` slots, also those the JSON did not give, so values the caller put there
  // beforehand are lost.
  for (size_t i = 0; i < max; ++i) out[i] = values[i];
  return true;
}

const char* const kXyz[] = {"x", "y", "z"};

// Clamps to 0..1, then rounds to the nearest byte: 0.5 gives 127.5 and so 128, while 1.7 gives
// 255.
int ToByte(float v) {
  float c = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<int>(std::lround(c * 255.f));
}

}  // namespace

// The result is false in every case, so a reader can report and fail in one return statement. An
// empty `where` means the root value.
bool JsonReader::Report(std::string_view where, std::string_view expected, const nlohmann::json& found) {
  ++problems_;
  std::string field = where.empty() ? "the document" : "'" + std::string(where) + "'";
  Log::Warning(source_ + ": " + field + " should be " + std::string(expected) + " but is " + Describe(found) +
               "; it keeps its default");
  return false;
}

std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string& error, bool allowComments) {
  // Checked before parsing, so an oversized text costs no parsing work or memory for a value.
  if (text.size() > kMaxJsonBytes) {
    error = "too large: " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(kMaxJsonBytes) + " allowed";
    return std::nullopt;
  }
  nlohmann::json value;
  LimitedDomBuilder builder(value);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                   /*strict=*/true, allowComments);
  } catch (const std::exception& e) {  // the builder reports instead of throwing; this is for memory
    error = std::string("not readable: ") + e.what();
    return std::nullopt;
  }
  if (!ok) {
    // The builder holds a reason when it stopped the parse itself or was told of a syntax error;
    // the fixed text covers any other failure. The partly built value is dropped.
    error = builder.error().empty() ? "not valid JSON" : builder.error();
    return std::nullopt;
  }
  return value;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source, std::string& error) {
  auto value = TryParseJson(text, error);
  if (!value) {
    // A syntax error keeps its familiar wording; a text over the limits says that it was not read.
    bool syntax = error.rfind("not valid JSON", 0) == 0;
    error = std::string(source) + (syntax ? ": " : ": not read: ") + error;
  }
  return value;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source) {
  std::string error;
  auto value = ParseJson(text, source, error);
  if (!value) Log::Error(error);
  return value;
}

bool JsonCodec<Vec2>::Read(const nlohmann::json& j, Vec2& out, JsonReader& r, const std::string& where) {
  // Left unset because it is read only after ReadComponents succeeds, which fills the first two
  // slots; the third is unused.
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
  // Two numbers are enough: [1, 2] reads as (1, 2, 0).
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
  // ReadComponents sets a missing fourth value to 0, which would make the colour transparent.
  // Noting whether alpha was given lets [1, 0, 0] come out with alpha 1, while [1, 0, 0, 0] keeps
  // its 0.
  bool hasAlpha = (j.is_array() && j.size() == 4) || (j.is_object() && j.contains("a"));
  if (!ReadComponents(j, v, 3, 4, kRgba)) return r.Report(where, "a colour \"#RRGGBB\" or [r, g, b, a]", j);
  out = {v[0], v[1], v[2], hasAlpha ? v[3] : 1.f};
  return true;
}

nlohmann::json JsonCodec<Color>::Write(const Color& c) {
  char buf[16];
  // Compares the rounded byte, not the float, so an alpha of 0.999 (254.7, rounded to 255) also
  // takes the short form. The longest form needs 10 bytes with its terminator.
  if (ToByte(c.a) == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  return buf;
}

}  // namespace engine
