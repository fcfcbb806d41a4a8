/*
 * Caches glyph pictures in texture pages for one renderer. Get looks a glyph up by face, size and
 * code point; on a miss it has FontLibrary rasterise it, Place finds room on the newest page or
 * opens another, and the ink is uploaded there. Cached glyphs point into the pages, so both are
 * dropped together, and serial_ tells holders that their positions are void.
 */
#include "engine/render/glyph_atlas.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace {
constexpr int kPadding = 1;  // transparent pixels between glyphs so that filtering never bleeds
}

GlyphAtlas::GlyphAtlas(std::shared_ptr<RendererLife> owner) : owner_(std::move(owner)) {}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::Clear() {
  glyphs_.clear();
  pages_.clear();
  ++serial_;
}

int GlyphAtlas::NewPage(int w, int h) {
  if (!owner_ || !owner_->alive) return -1;
  // A glyph larger than the usual page gets a page of its own size.
  int pw = std::max(kPageSize, w), ph = std::max(kPageSize, h);
  SDL_Texture* t =
      SDL_CreateTexture(owner_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
  if (!t) {
    Log::Errorf("glyph atlas: cannot create a {}x{} page: {}", pw, ph, SDL_GetError());
    return -1;
  }
  // A new texture's contents are undefined, so it is zeroed; otherwise the padding between glyphs
  // would not be transparent.
  std::vector<Uint32> clear(static_cast<size_t>(pw) * ph, 0u);
  SDL_UpdateTexture(t, nullptr, clear.data(), pw * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  Page page;
  page.texture =
      std::make_shared<Texture>(owner_, t, pw, ph, "glyph atlas page " + std::to_string(pages_.size()));
  page.width = pw;
  page.height = ph;
  pages_.push_back(std::move(page));
  return static_cast<int>(pages_.size() - 1);
}

// Fills shelves from left to right and top to bottom, on the last page only. A 30x40 glyph takes
// 31x41 with padding; at cursorX 1000 on a 1024 page it does not fit, so a new shelf starts below
// the tallest glyph of the old one.
bool GlyphAtlas::Place(int w, int h, int& pageIndex, int& x, int& y) {
  int pw = w + kPadding, ph = h + kPadding;
  if (!pages_.empty()) {
    Page& p = pages_.back();
    if (p.cursorX + pw > p.width) {  // next shelf
      p.shelfY += p.shelfHeight;
      p.shelfHeight = 0;
      p.cursorX = 0;
    }
    if (p.cursorX + pw <= p.width && p.shelfY + ph <= p.height) {
      pageIndex = static_cast<int>(pages_.size() - 1);
      x = p.cursorX;
      y = p.shelfY;
      p.cursorX += pw;
      p.shelfHeight = std::max(p.shelfHeight, ph);
      return true;
    }
  }
  pageIndex = NewPage(pw, ph);
  if (pageIndex < 0) return false;
  // Fetched by index after NewPage, since growing pages_ can move its elements.
  Page& p = pages_[pageIndex];
  x = 0;
  y = 0;
  p.cursorX = pw;
  p.shelfHeight = ph;
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(int face, int size, char32_t cp) {
  if (epoch_ != FontLibrary::epoch()) {  // the font library started over: face ids changed meaning
    // On first use epoch_ is -1 and there is nothing to clear, so serial_ stays put.
    if (epoch_ >= 0) Clear();
    epoch_ = FontLibrary::epoch();
  }
  uint64_t key = (static_cast<uint64_t>(face & 0xFFFF) << 48) | (static_cast<uint64_t>(size & 0xFFFF) << 32) |
                 static_cast<uint64_t>(cp);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  AtlasGlyph glyph;
  GlyphBitmap bitmap = FontLibrary::Instance().Rasterize(face, size, cp);
  ++rasterised_;
  glyph.advance = bitmap.advance;
  // Without a surface or a place the glyph is still cached, with a null page, and is not
  // rasterised again until Clear.
  if (bitmap.surface) {
    int pageIndex = -1, x = 0, y = 0;
    if (Place(bitmap.width, bitmap.height, pageIndex, x, y)) {
      Page& page = pages_[pageIndex];
      SDL_Rect dst{x, y, bitmap.width, bitmap.height};
      const auto* src =
          static_cast<const Uint8*>(bitmap.surface->pixels) + bitmap.y * bitmap.surface->pitch + bitmap.x * 4;
      SDL_UpdateTexture(page.texture->sdl(), &dst, src, bitmap.surface->pitch);
      float fw = static_cast<float>(page.width), fh = static_cast<float>(page.height);
      glyph.page = page.texture.get();
      // Texture rows run downwards but v runs upwards: on a 1024 page, y 0 and height 256 give v
      // from 0.75 to 1.
      glyph.uv = {x / fw, 1.f - (y + bitmap.height) / fh, (x + bitmap.width) / fw, 1.f - y / fh};
      glyph.width = static_cast<float>(bitmap.width);
      glyph.height = static_cast<float>(bitmap.height);
      glyph.left = static_cast<float>(bitmap.left);
      glyph.top = static_cast<float>(bitmap.top);
    }
    SDL_FreeSurface(bitmap.surface);
  }
  // References into an unordered_map survive later insertions, so the result stays valid until
  // Clear.
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
