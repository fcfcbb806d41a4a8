/*
 * Keeps two cached stages for a text component: a layout computed from the mark-up, settings and
 * node rectangle, and meshes, one per atlas page, computed from that layout. Setters only mark the
 * layout dirty; the work waits for the next layout() or Render call. Each new layout raises a
 * serial number, which Render compares with the one its meshes were built from.
 */
#include "engine/render/text.hpp"

#include "engine/core/node.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/render_context.hpp"

namespace engine {

Text::Text() {
  SetRaycastTarget(false);
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  layoutDirty_ = true;
}

void Text::SetFont(std::string name) {
  if (name == font_) return;
  font_ = std::move(name);
  layoutDirty_ = true;
}

void Text::SetBestFit(bool b, int minSize, int maxSize) {
  SetField(bestFit_, b);
  SetField(minSize_, minSize);
  SetField(maxSize_, maxSize);
}

int Text::face() const {
  return FontLibrary::Instance().Resolve(bold_ ? font_ + "-bold" : font_);
}

TextSettings Text::Settings() const {
  TextSettings s;
  s.face = face();
  s.fontSize = fontSize_;
  s.lineSpacing = lineSpacing_;
  s.alignment = alignment_;
  s.wrap = wrap_;
  s.truncate = truncate_;
  s.bestFit = bestFit_;
  s.minSize = minSize_;
  s.maxSize = maxSize_;
  return s;
}

const TextLayout& Text::layout() const {
  Rect r = node() ? node()->rect() : Rect{};
  bool rectChanged = r.x != layoutRect_.x || r.y != layoutRect_.y || r.width != layoutRect_.width ||
                     r.height != layoutRect_.height;
  // The rectangle and the font library's generation are polled here, since no setter of this class
  // sees them change.
  if (layoutDirty_ || rectChanged || layoutGeneration_ != FontLibrary::generation()) {
    runs_ = RichText::Parse(text_, richText_);
    layout_ = TextLayout::Build(runs_, Settings(), r);
    layoutRect_ = r;
    layoutGeneration_ = FontLibrary::generation();
    layoutDirty_ = false;
    ++layoutSerial_;
  }
  return layout_;
}

float Text::preferredWidth() const {
  // Called for its side effect: it brings runs_ up to date before they are measured.
  layout();
  return TextLayout::PreferredWidth(runs_, Settings());
}

float Text::preferredHeight() const {
  layout();
  return TextLayout::PreferredHeight(runs_, Settings(), layoutRect_.width);
}

// Reads layout_ directly, so layout() must have run first, as Render makes sure.
void Text::BuildMeshes(GlyphAtlas& atlas) {
  // The page entries stay and only their contents go; a page that gets no glyph this time is left
  // as an empty mesh, which Render skips.
  for (auto& [texture, mesh] : meshes_) mesh.Clear();
  int face = layout_.glyphs().empty() ? -1 : Settings().face;
  Color base = color();
  for (const LaidGlyph& g : layout_.glyphs()) {
    const AtlasGlyph& a = atlas.Get(face, g.size, g.codePoint);
    if (!a.page) continue;
    Mesh* mesh = nullptr;
    for (auto& [texture, m] : meshes_)
      if (texture == a.page) mesh = &m;
    if (!mesh) mesh = &meshes_.emplace_back(a.page, Mesh{}).second;
    // A tag's colour replaces the text's, but the alphas multiply, so fading the text to 0.5 also
    // halves the alpha of tagged glyphs.
    Color c = g.hasColor ? Color{g.color.r, g.color.g, g.color.b, g.color.a * base.a} : base;
    float x0 = g.x + a.left, y1 = g.baseline + a.top;
    float x1 = x0 + a.width, y0 = y1 - a.height;
    mesh->AddQuad({x0, y0}, {x1, y1}, {a.uv.left, a.uv.bottom}, {a.uv.right, a.uv.top}, c);
  }
  for (auto& [texture, mesh] : meshes_) ApplyModifiers(mesh);
  builtAtlas_ = &atlas;
  builtAtlasSerial_ = atlas.serial();
  builtLayoutSerial_ = layoutSerial_;
  meshesValid_ = true;
  MarkBuilt();
}

void Text::Render(RenderContext& ctx) {
  layout();
  GlyphAtlas& atlas = ctx.glyphs();
  // Evaluated on each call, because inside the condition below short-circuiting could skip it.
  bool modifiersChanged = LayoutChanged();
  if (!meshesValid_ || modifiersChanged || verticesDirty() || builtLayoutSerial_ != layoutSerial_ ||
      builtAtlas_ != &atlas || builtAtlasSerial_ != atlas.serial()) {
    BuildMeshes(atlas);
  }
  for (auto& [texture, mesh] : meshes_)
    if (!mesh.vertices.empty()) ctx.DrawMesh(texture, mesh);
}

void Text::OnLoaded(const PropertyReader& in) {
  Graphic::OnLoaded(in);
  // The negated comparison catches NaN as well as zero and negative sizes.
  if (!(fontSize_ > 0)) in.Clamp("fontSize", fontSize_, 1, 4096);
  // Loaded values reach the fields through Properties(), not SetField, so the layout is marked
  // dirty by hand.
  layoutDirty_ = true;
}

}  // namespace engine
