#pragma once
// One renderer's glyph pictures: each glyph (face, pixel size, code point) is rasterised once, white, into
// an atlas page; texts tint it with their vertex colour. A steady frame rasterises nothing new
// (glyphsRasterised() stays put).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/sprite.hpp"

namespace engine {

struct RendererLife;
class Texture;

struct AtlasGlyph {
  const Texture* page = nullptr;  // null for a glyph without ink (a space)
  UVRect uv;                      // in the page, v upwards
  float width = 0, height = 0;    // pixels
  float left = 0, top = 0;        // the top-left corner from the pen on the baseline (top upwards)
  float advance = 0;
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  explicit GlyphAtlas(std::shared_ptr<RendererLife> owner);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph, rasterised on first use. Never null.
  const AtlasGlyph& Get(int face, int size, char32_t codePoint);

  int glyphsRasterised() const { return rasterised_; }
  size_t pageCount() const { return pages_.size(); }
  size_t glyphCount() const { return glyphs_.size(); }
  // Bumped by Clear: texts holding glyph positions build their meshes again.
  int serial() const { return serial_; }
  void Clear();

 private:
  struct Page {
    std::shared_ptr<Texture> texture;
    int width = 0, height = 0;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
  };
  bool Place(int w, int h, int& page, int& x, int& y);
  int NewPage(int w, int h);

  std::shared_ptr<RendererLife> owner_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int rasterised_ = 0;
  int serial_ = 0;
  int epoch_ = -1;
};

}  // namespace engine
