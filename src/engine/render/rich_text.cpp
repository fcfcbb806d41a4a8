/*
 * Splits text with size and colour tags into runs of one style each. Parse tries each tag on a
 * copy of the current style and adopts the copy only if ApplyTag accepts it; a rejected tag stays
 * in the output as ordinary text. Opening tags push a value and closing tags pop it, so the outer
 * value returns after a nested one.
 */
#include "engine/render/rich_text.hpp"

#include <cctype>
#include <charconv>
#include <string>

namespace engine {
namespace {

struct NamedColor {
  const char* name;
  const char* hex;
};
constexpr NamedColor kNames[] = {
    {"aqua", "#00FFFF"},    {"black", "#000000"},    {"blue", "#0000FF"},      {"brown", "#A52A2A"},
    {"cyan", "#00FFFF"},    {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"},   {"green", "#008000"},
    {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
    {"magenta", "#FF00FF"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
    {"orange", "#FFA500"},  {"purple", "#800080"},   {"red", "#FF0000"},       {"silver", "#C0C0C0"},
    {"teal", "#008080"},    {"white", "#FFFFFF"},    {"yellow", "#FFFF00"},
};

std::string_view Unquote(std::string_view v) {
  // The length test stops a single quote character from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool ParseSize(std::string_view v, float& out) {
  v = Unquote(v);
  if (v.empty()) return false;
  float f = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The whole value must be a number, so 40px fails because parsing stops early. The negated test
  // also refuses NaN.
  if (ec != std::errc() || end != v.data() + v.size() || !(f > 0) || f > 4096) return false;
  out = f;
  return true;
}

// Sizes and colours have separate stacks, so the two kinds may overlap: closing a size that was
// opened before a colour leaves the colour in force.
struct Style {
  std::vector<float> sizes;
  std::vector<Color> colors;
  TextRun Current() const {
    TextRun r;
    if (!sizes.empty()) r.size = sizes.back();
    if (!colors.empty()) {
      r.hasColor = true;
      r.color = colors.back();
    }
    return r;
  }
};

// Handles one tag body ("size=40", "/color"); false when it is not mark-up we know.
bool ApplyTag(std::string_view body, Style& style) {
  if (body == "/size") {
    // A closing tag with nothing open is refused, and so appears as text.
    if (style.sizes.empty()) return false;
    style.sizes.pop_back();
    return true;
  }
  if (body == "/color") {
    if (style.colors.empty()) return false;
    style.colors.pop_back();
    return true;
  }
  auto eq = body.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
  if (name == "size") {
    float s;
    if (!ParseSize(value, s)) return false;
    style.sizes.push_back(s);
    return true;
  }
  if (name == "color") {
    Color c;
    if (!RichText::ParseColor(value, c)) return false;
    style.colors.push_back(c);
    return true;
  }
  return false;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    if (value.size() != 7 && value.size() != 9) return false;
    return Color::FromHex(std::string(value).c_str(), out);
  }
  std::string lower(value);
  // The cast to unsigned char matters because std::tolower is undefined for negative values, which
  // bytes of non-ASCII text can be.
  for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (auto& n : kNames)
    if (lower == n.name) return Color::FromHex(n.hex, out);
  return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    if (!text.empty()) {
      TextRun run;
      run.text = std::string(text);
      runs.push_back(std::move(run));
    }
    return runs;
  }
  Style style;
  TextRun current = style.Current();
  auto flush = [&] {
    if (current.text.empty()) return;
    // Joins text to an equally styled neighbour, so a tag pair with nothing between it does not
    // split a run.
    if (!runs.empty() && runs.back().SameStyle(current)) {
      runs.back().text += current.text;
    } else {
      runs.push_back(current);
    }
    current.text.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    char ch = text[i];
    if (ch == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        Style next = style;
        if (ApplyTag(text.substr(i + 1, close - i - 1), next)) {
          // The text gathered so far belongs to the old style, so it is stored before the style
          // changes.
          flush();
          style = std::move(next);
          current = style.Current();
          i = close + 1;
          continue;
        }
      }
    }
    // A rejected bracket is consumed alone and scanning resumes at the next character, so a valid
    // tag following a stray bracket is still found.
    current.text += ch;
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  // Unrecognised tags survive here, since Parse returns them as text.
  for (auto& r : Parse(text)) out += r.text;
  return out;
}

}  // namespace engine
