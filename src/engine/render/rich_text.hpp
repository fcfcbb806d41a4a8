#pragma once
// Text mark-up: "<size=N>…</size>" (pixels) and "<color=#RRGGBB>…</color>" (also #RRGGBBAA and the
// usual colour names: red, white, yellow …). Tags nest, each kind closing its own innermost opening.
// Anything else in angle brackets — an unknown tag, a bad value, a closing tag with nothing open — is text
// as typed. A tag left open runs to the end of the text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct TextRun {
  std::string text;  // UTF-8
  float size = 0;    // 0: the text's own size
  bool hasColor = false;
  Color color;
  bool SameStyle(const TextRun& o) const {
    return size == o.size && hasColor == o.hasColor && (!hasColor || color == o.color);
  }
  bool operator==(const TextRun& o) const { return text == o.text && SameStyle(o); }
};

class RichText {
 public:
  // The runs of a text; with richText false the whole text is one plain run.
  static std::vector<TextRun> Parse(std::string_view text, bool richText = true);
  // The text without its mark-up.
  static std::string Strip(std::string_view text);
  // "#RRGGBB", "#RRGGBBAA" or a colour name.
  static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
