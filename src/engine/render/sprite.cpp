/*
 * Converts a sprite's pixel rectangle and border into texture coordinates, and passes loading on
 * to the texture cache.
 */
#include "engine/render/sprite.hpp"

#include "engine/render/texture.hpp"
#include "engine/render/texture_cache.hpp"

namespace engine {

// A pixelsPerUnit that is zero, negative or NaN becomes 1, because size() divides by it.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, float pixelsPerUnit, std::string path)
    : texture_(std::move(texture)),
      pixelRect_(pixelRect),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 1.f),
      path_(std::move(path)) {}

std::shared_ptr<Sprite> Sprite::LoadFile(TextureCache& cache, const std::filesystem::path& file, Vec2 size) {
  return cache.LoadSpriteFile(file, size);
}

std::shared_ptr<Sprite> Sprite::Load(TextureCache& cache, std::string_view resourcePath, Vec2 size) {
  return cache.GetSprite(resourcePath, size);
}

UVRect Sprite::GetOuterUV() const {
  // Without a usable texture the result is UVRect's default, the whole 0..1 square, and the
  // divisions below are skipped.
  if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return {};
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {pixelRect_.x / w, pixelRect_.y / h, (pixelRect_.x + pixelRect_.width) / w,
          (pixelRect_.y + pixelRect_.height) / h};
}

// Borders are in sprite units, so pixelsPerUnit first turns them into pixels: 10 units at 2 pixels
// per unit on a 200-pixel texture move the edge in by 0.1.
UVRect Sprite::GetInnerUV() const {
  UVRect o = GetOuterUV();
  if (!texture_ || texture_->width() <= 0 || texture_->height() <= 0) return o;
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  float ppu = pixelsPerUnit_;
  return {o.left + border_.left * ppu / w, o.bottom + border_.bottom * ppu / h,
          o.right - border_.right * ppu / w, o.top - border_.top * ppu / h};
}

}  // namespace engine
