/*
 * Turns styled runs into positioned glyphs in three steps. Flatten makes one measured item per
 * character, Arrange cuts the items into lines with pen positions relative to each line, and Place
 * stacks the lines, drops those that do not fit when truncating, and moves everything into the
 * rectangle. Build runs the steps once, or repeatedly in a binary search when best fit is on. Each
 * pass replaces the glyphs and lines of the one before, so the layout holds the result of the last
 * pass.
 */
#include "engine/render/text_layout.hpp"

#include <utf8.h>

#include <algorithm>
#include <cmath>

#include "engine/render/font_library.hpp"

namespace engine {
namespace {

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x3000;
}

// Punctuation that may not start a line.
bool IsNoStart(char32_t c) {
  static constexpr std::u32string_view kNoStart =
      U"，。、；：？！）」』》〉】〕］｝”’…—～·,.;:?!)]}%‰ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ";
  return kNoStart.find(c) != std::u32string_view::npos;
}

// Punctuation that may not end a line.
bool IsNoEnd(char32_t c) {
  static constexpr std::u32string_view kNoEnd = U"（「『《〈【〔［｛“‘([{";
  return kNoEnd.find(c) != std::u32string_view::npos;
}

}  // namespace

bool TextLayout::IsCJK(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ext. A, unified ideographs
         (c >= 0xA960 && c <= 0xA97F) ||  // hangul jamo ext.
         (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);  // ideographs beyond the BMP
}

// The refusals come first and win over the rules that allow a break. A break before a space is
// refused, so the opportunity moves behind the whole run of spaces: "ab  cd" can only break right
// before the c.
bool TextLayout::CanBreakBetween(char32_t a, char32_t b) {
  if (IsNoStart(b) || IsNoEnd(a) || IsSpace(b)) return false;
  if (IsSpace(a)) return true;
  return IsCJK(a) || IsCJK(b);
}

std::vector<TextLayout::Item> TextLayout::Flatten(const std::vector<TextRun>& runs, int face, float baseSize,
                                                  float scale) {
  std::vector<Item> items;
  auto& fonts = FontLibrary::Instance();
  int base = std::max(1, static_cast<int>(std::lround(baseSize)));
  for (auto& run : runs) {
    // Only sizes set by a tag are scaled, as baseSize is already the size being tried. With a font
    // size of 32 and a trial size of 16 the scale is 0.5, and a run of size 48 is laid out at 24.
    int size = run.size > 0 ? std::max(1, static_cast<int>(std::lround(run.size * scale))) : base;
    // Invalid bytes are replaced first because unchecked::next does no validation of its own.
    std::string text = utf8::replace_invalid(run.text);
    for (auto it = text.begin(); it != text.end();) {
      char32_t cp = utf8::unchecked::next(it);
      // Dropping '\r' makes "\r\n" count as a single line break.
      if (cp == '\r') continue;
      float advance = 0;
      if (face >= 0 && cp != '\n') {
        // A tab is a fixed four spaces wide, not a jump to a tab stop.
        advance = cp == '\t' ? fonts.Advance(face, size, ' ') * 4 : fonts.Advance(face, size, cp);
      }
      items.push_back({cp, size, run.hasColor, run.color, advance});
    }
  }
  return items;
}

void TextLayout::Arrange(const std::vector<Item>& items, const TextSettings& settings, int face, int baseSize,
                         float maxWidth) {
  glyphs_.clear();
  lines_.clear();
  ascents_.clear();
  auto& fonts = FontLibrary::Instance();
  // Appends items [from, to) as one line. The baseline stays 0 and x starts from 0 until Place
  // fills in the final position; ascents_ gets one entry per line, which Place reads by the same
  // index.
  auto addLine = [&](size_t from, size_t to, bool wrapped) {
    if (wrapped)  // the spaces where a line wraps belong to neither line
      while (to > from && IsSpace(items[to - 1].cp)) --to;
    LaidLine line;
    line.first = glyphs_.size();
    float pen = 0, width = 0;
    int ascent = 0, descent = 0;
    for (size_t i = from; i < to; ++i) {
      const Item& it = items[i];
      glyphs_.push_back({it.cp, it.size, it.hasColor, it.color, pen, 0, it.advance});
      pen += it.advance;
      if (!IsSpace(it.cp)) width = pen;  // trailing spaces do not count
      if (face >= 0) {
        FontMetrics m = fonts.Metrics(face, it.size);
        ascent = std::max(ascent, m.ascent);
        descent = std::max(descent, m.descent);
      }
    }
    // An empty line has no glyph to take a height from, so it uses the base size; blank lines thus
    // keep their space.
    if (from == to && face >= 0) {
      FontMetrics m = fonts.Metrics(face, baseSize);
      ascent = m.ascent;
      descent = m.descent;
    }
    line.count = glyphs_.size() - line.first;
    line.width = width;
    line.height = static_cast<float>(ascent + descent);
    lines_.push_back(line);
    ascents_.push_back(static_cast<float>(ascent));
  };

  bool wrap = settings.wrap && maxWidth > 0;
  size_t paraStart = 0;
  // The <= lets empty text, and text ending in '\n', produce a final empty line: "a\n" has two
  // items, and the second round starts at 2 and adds an empty line.
  while (paraStart <= items.size()) {
    size_t paraEnd = paraStart;
    while (paraEnd < items.size() && items[paraEnd].cp != '\n') ++paraEnd;
    size_t lineStart = paraStart;
    size_t i = lineStart;
    float width = 0;
    size_t lastBreak = 0;  // 0: none on this line (a break is never at a line's first position)
    while (i < paraEnd) {
      const Item& it = items[i];
      // Spaces never start a wrap, they may hang over the edge. The i > lineStart test puts at
      // least one item on each line, so the loop advances even when a single glyph is wider than
      // maxWidth. The 0.01 absorbs rounding in the summed advances.
      if (wrap && i > lineStart && !IsSpace(it.cp) && width + it.advance > maxWidth + 0.01f) {
        // Cuts at the last allowed break, or right before this item if the line has none. With
        // advances of 10 and a maxWidth of 35, "ab cd" overflows at c; the break recorded before c
        // ends the line, and addLine trims it to "ab".
        size_t end = lastBreak > lineStart ? lastBreak : i;
        addLine(lineStart, end, true);
        lineStart = end;
        while (lineStart < paraEnd && IsSpace(items[lineStart].cp) && lineStart < i) ++lineStart;
        // Goes back to the new line's start, so the items between the break and the overflow are
        // measured again.
        i = lineStart;
        width = 0;
        lastBreak = 0;
        continue;
      }
      width += it.advance;
      if (i + 1 < paraEnd && CanBreakBetween(it.cp, items[i + 1].cp)) lastBreak = i + 1;
      ++i;
    }
    addLine(lineStart, paraEnd, false);
    if (paraEnd >= items.size()) break;
    paraStart = paraEnd + 1;
  }
}

void TextLayout::Place(const TextSettings& settings, Rect rect) {
  float spacing = std::max(0.f, settings.lineSpacing);
  size_t kept = lines_.size();
  float y = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    LaidLine& line = lines_[i];
    // The first line is exempt, so text in a rectangle that is too low still shows something. Half
    // a unit of overflow is tolerated.
    if (settings.truncate && i > 0 && y + line.height > rect.height + 0.5f) {
      kept = i;
      break;
    }
    // Offsets from the top of the block, negative because y points up; the block's own position is
    // added once its total height is known.
    line.top = -y;
    line.baseline = -y - ascents_[i];
    y += line.height * spacing;
  }
  if (kept < lines_.size()) {
    // Glyphs are stored line by line, so cutting at the first dropped line's first glyph removes
    // exactly the glyphs of all dropped lines.
    glyphs_.resize(lines_[kept].first);
    lines_.resize(kept);
  }
  float total = 0;
  width_ = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    // Spacing counts between lines but not after the last: two lines of height 40 at spacing 1.5
    // give 60 + 40 = 100.
    total += i + 1 < lines_.size() ? lines_[i].height * spacing : lines_[i].height;
    width_ = std::max(width_, lines_[i].width);
  }
  height_ = total;

  float blockTop;
  switch (settings.alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      blockTop = rect.y + rect.height * 0.5f + total * 0.5f;
      break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      blockTop = rect.y + total;
      break;
    default:
      blockTop = rect.y + rect.height;
  }
  // Relies on TextAnchor listing left, center, right in each row: LowerCenter is 7, and 7 % 3 is
  // 1.
  int column = static_cast<int>(settings.alignment) % 3;  // 0 left, 1 center, 2 right
  for (auto& line : lines_) {
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) x = rect.x + rect.width - line.width;
    // Line starts and baselines are rounded to whole units; glyphs within a line keep their
    // fractional pen offsets.
    x = std::round(x);
    line.top = blockTop + line.top;
    line.baseline = std::round(blockTop + line.baseline);
    for (size_t g = line.first; g < line.first + line.count; ++g) {
      glyphs_[g].x += x;
      glyphs_[g].baseline = line.baseline;
    }
  }
}

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextSettings& settings, Rect rect) {
  TextLayout layout;
  int face = settings.face;
  auto layoutAt = [&](int size, float scale) {
    auto items = Flatten(runs, face, static_cast<float>(size), scale);
    layout.Arrange(items, settings, face, size, rect.width);
    layout.Place(settings, rect);
    layout.fontSize_ = size;
  };
  int base = std::max(1, static_cast<int>(std::lround(settings.fontSize)));
  if (!settings.bestFit) {
    layoutAt(base, 1.f);
    return layout;
  }
  // If minSize exceeds maxSize, the range shrinks to maxSize alone; sizes below 1 are raised to 1.
  int lo = std::max(1, std::min(settings.minSize, settings.maxSize));
  int hi = std::max(lo, settings.maxSize);
  auto fits = [&] { return layout.width_ <= rect.width + 0.5f && layout.height_ <= rect.height + 0.5f; };
  int best = lo;
  // Binary search that takes it that a smaller size fits whenever a larger one does. For 10..40 it
  // tries 25 first, then 33 if that fits or 17 if not. If nothing fits, best stays at the smallest
  // size.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    layoutAt(mid, mid / std::max(1.f, settings.fontSize));
    if (fits()) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // The last size tried may have failed, so the best one is laid out again unless it is already in
  // place.
  if (layout.fontSize_ != best) layoutAt(best, best / std::max(1.f, settings.fontSize));
  return layout;
}

std::vector<std::string> TextLayout::LineTexts() const {
  std::vector<std::string> out;
  for (auto& line : lines_) {
    std::string s;
    // Spaces trimmed at a wrap have no glyphs, so they are missing from the text too.
    for (size_t g = line.first; g < line.first + line.count; ++g)
      utf8::append(glyphs_[g].codePoint, std::back_inserter(s));
    out.push_back(s);
  }
  return out;
}

float TextLayout::PreferredWidth(const std::vector<TextRun>& runs, const TextSettings& settings) {
  TextSettings s = settings;
  s.wrap = false;
  // Best fit must be off, since the rectangle passed below is empty and would force the smallest
  // size.
  s.bestFit = false;
  s.truncate = false;
  return Build(runs, s, {}).width();
}

float TextLayout::PreferredHeight(const std::vector<TextRun>& runs, const TextSettings& settings,
                                  float width) {
  TextSettings s = settings;
  s.bestFit = false;
  // The rectangle below has no height, so truncating would leave only the first line. A width of 0
  // turns wrapping off in Arrange.
  s.truncate = false;
  return Build(runs, s, {0, 0, width, 0}).height();
}

}  // namespace engine
