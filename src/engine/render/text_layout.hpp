#pragma once
// Lays styled runs out inside a rectangle: line breaking, line heights, alignment, best fit.
//
// Breaking: at explicit '\n'; when wrapping, a line breaks between two characters where either is CJK
// (ideographs, kana, hangul, CJK and full-width punctuation) or after a space, but never before closing
// punctuation ("，。！？」）…") nor after opening punctuation ("「（《…"). A word wider than the whole line
// is cut between characters. Spaces at the end of a wrapped line do not count towards its width. Line height
// is the tallest font height on the line; lines are lineSpacing x height apart. Positions are in the
// rectangle's space (y up); sizes are whole pixels.
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/property_reader.hpp"
#include "engine/render/rich_text.hpp"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The anchors by name, as templates give them.
inline constexpr Named<TextAnchor> kTextAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

struct TextSettings {
  int face = -1;  // FontLibrary face id
  float fontSize = 32;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // false: lines run past the rectangle's sides
  bool truncate = false;  // true: lines below the rectangle are dropped (the first line always stays)
  bool bestFit = false;   // the largest size in minSize..maxSize that fits the rectangle
  int minSize = 10, maxSize = 40;
};

struct LaidGlyph {
  char32_t codePoint = 0;
  int size = 0;
  bool hasColor = false;
  Color color;
  float x = 0, baseline = 0;  // the pen position
  float advance = 0;
};

struct LaidLine {
  size_t first = 0, count = 0;  // glyphs
  float width = 0, height = 0;
  float top = 0, baseline = 0;
};

class TextLayout {
 public:
  static TextLayout Build(const std::vector<TextRun>& runs, const TextSettings& settings, Rect rect);

  const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
  const std::vector<LaidLine>& lines() const { return lines_; }
  // The extent of the laid-out text (widest line, all lines).
  float width() const { return width_; }
  float height() const { return height_; }
  // The base size used (differs from the settings with best fit).
  int fontSize() const { return fontSize_; }
  // The lines as UTF-8 (tests, debugging).
  std::vector<std::string> LineTexts() const;

  // The size the text wants: its widest line unwrapped, and its height wrapped at `width`.
  static float PreferredWidth(const std::vector<TextRun>& runs, const TextSettings& settings);
  static float PreferredHeight(const std::vector<TextRun>& runs, const TextSettings& settings, float width);

  static bool IsCJK(char32_t c);
  static bool CanBreakBetween(char32_t before, char32_t after);

 private:
  struct Item {
    char32_t cp;
    int size;
    bool hasColor;
    Color color;
    float advance;
  };
  static std::vector<Item> Flatten(const std::vector<TextRun>& runs, int face, float baseSize, float scale);
  void Arrange(const std::vector<Item>& items, const TextSettings& settings, int face, int baseSize,
               float maxWidth);
  void Place(const TextSettings& settings, Rect rect);

  std::vector<LaidGlyph> glyphs_;
  std::vector<LaidLine> lines_;
  std::vector<float> ascents_;
  float width_ = 0, height_ = 0;
  int fontSize_ = 0;
};

}  // namespace engine
