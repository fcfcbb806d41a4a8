#pragma once
// UTF-8 text drawn with a named font (see FontLibrary), with <size=N> and <color=#RRGGBB> mark-up (see
// RichText), wrapped and aligned inside the node's rectangle (see TextLayout). Glyphs come from the
// renderer's GlyphAtlas, white and tinted by the vertex colour: a tag's colour, else the text's colour.
// The layout and the mesh are kept until the text, its settings or its rectangle change.
//
//   auto* t = node->AddComponent<engine::Text>();
//   t->SetFont("serif");  t->SetFontSize(96);  t->SetText("画龙点睛");
//   t->SetAlignment(engine::TextAnchor::MiddleCenter);
//
// Template keys (besides Graphic's "color" and "raycastTarget", which is false by default here):
//   "text":               the string, mark-up included
//   "font":               a font name: "serif", "sans", "serif-bold", "sans-bold" or a registered one
//   "fontStyle":          "Normal" | "Bold" (Bold picks the name's "-bold" face)
//   "fontSize":           pixels (default 32)
//   "alignment":          "UpperLeft" … "MiddleCenter" … "LowerRight" (default "UpperLeft")
//   "lineSpacing":        multiple of the line height (default 1)
//   "richText":           true/false (default true)
//   "horizontalOverflow": "Wrap" | "Overflow" (default "Wrap")
//   "verticalOverflow":   "Overflow" | "Truncate" (default "Overflow")
//   "bestFit":            true/false, with "minSize" (default 10) and "maxSize" (default 40)
#include <string>
#include <utility>
#include <vector>

#include "engine/render/graphic.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

class GlyphAtlas;

class Text : public ComponentT<Text, Graphic> {
 public:
  Text();

  static constexpr Named<bool> kStyles[] = {{"Normal", false}, {"Bold", true}};
  static constexpr Named<bool> kHorizontalOverflow[] = {{"Wrap", true}, {"Overflow", false}};
  static constexpr Named<bool> kVerticalOverflow[] = {{"Truncate", true}, {"Overflow", false}};
  static constexpr auto Properties() {
    return std::tuple_cat(
        Graphic::Properties(),
        std::tuple{Property("text", &Text::text_), Property("font", &Text::font_),
                   Property("fontStyle", &Text::bold_, kStyles), Property("fontSize", &Text::fontSize_),
                   Property("alignment", &Text::alignment_, kTextAnchorNames),
                   Property("lineSpacing", &Text::lineSpacing_), Property("richText", &Text::richText_),
                   Property("horizontalOverflow", &Text::wrap_, kHorizontalOverflow),
                   Property("verticalOverflow", &Text::truncate_, kVerticalOverflow),
                   Property("bestFit", &Text::bestFit_), Property("minSize", &Text::minSize_),
                   Property("maxSize", &Text::maxSize_)});
  }

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::string& font() const { return font_; }
  void SetFont(std::string name);
  bool bold() const { return bold_; }
  void SetBold(bool b) { SetField(bold_, b); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { SetField(fontSize_, size > 0 ? size : 1.f); }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { SetField(alignment_, a); }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { SetField(lineSpacing_, s); }
  bool richText() const { return richText_; }
  void SetRichText(bool r) { SetField(richText_, r); }
  bool wrap() const { return wrap_; }
  void SetWrap(bool w) { SetField(wrap_, w); }
  bool truncate() const { return truncate_; }
  void SetTruncate(bool t) { SetField(truncate_, t); }
  bool bestFit() const { return bestFit_; }
  void SetBestFit(bool b, int minSize = 10, int maxSize = 40);

  // The face used after fallbacks ("serif-bold" missing gives "serif" …); -1 without any font.
  int face() const;
  // The layout for the current rectangle.
  const TextLayout& layout() const;
  // The size the text wants: widest line unwrapped; height wrapped at the current width.
  float preferredWidth() const;
  float preferredHeight() const;

  void Render(RenderContext& ctx) override;

 protected:
  void OnLoaded(const PropertyReader& in) override;

 private:
  template <class T>
  void SetField(T& field, T value) {
    if (field == value) return;
    field = value;
    layoutDirty_ = true;
  }
  TextSettings Settings() const;
  void BuildMeshes(GlyphAtlas& atlas);

  std::string text_;
  std::string font_ = "sans";
  bool bold_ = false;
  float fontSize_ = 32;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool richText_ = true;
  bool wrap_ = true;
  bool truncate_ = false;
  bool bestFit_ = false;
  int minSize_ = 10, maxSize_ = 40;

  mutable bool layoutDirty_ = true;
  mutable TextLayout layout_;
  mutable std::vector<TextRun> runs_;
  mutable Rect layoutRect_{};
  mutable int layoutGeneration_ = -1;
  mutable int layoutSerial_ = 0;
  int builtLayoutSerial_ = -1;
  // The meshes by atlas page, and what they were built from.
  std::vector<std::pair<const Texture*, Mesh>> meshes_;
  const GlyphAtlas* builtAtlas_ = nullptr;
  int builtAtlasSerial_ = -1;
  bool meshesValid_ = false;
  Color builtColor_;
};

}  // namespace engine
