#pragma once
// A sprite: a rectangle of a texture with a pivot and a 9-slice border.
//
// Units: the sprite's size and border are in sprite units, the size its file declares (PNG pixels, SVG
// width/height). An SVG rasterised at another size keeps its units and gets more pixels per unit, so a
// 9-slice border written for the declared size stays right.
// Texture coordinates follow the mesh convention: u to the right, v upwards (0 = bottom of the texture).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

class Texture;
class TextureCache;

// Left, bottom, right, top: texture coordinates (0..1) or distances in sprite units.
struct UVRect {
  float left = 0, bottom = 0, right = 1, top = 1;
  constexpr bool operator==(const UVRect&) const = default;
};
using SpriteBorder = UVRect;

class Sprite {
 public:
  // pixelRect: the sprite's pixels inside the texture, x/y from the texture's bottom-left corner.
  Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, float pixelsPerUnit = 1.f, std::string path = {});

  // The whole image of a file (PNG or SVG); an SVG is rasterised at `size` when given (aspect kept),
  // else at its declared size. Null, with one warning naming the file, when it cannot be loaded.
  static std::shared_ptr<Sprite> LoadFile(TextureCache& cache, const std::filesystem::path& file,
                                          Vec2 size = {});
  // The same by resource path ("Sprites/board/cell"; tries .svg then .png).
  static std::shared_ptr<Sprite> Load(TextureCache& cache, std::string_view resourcePath, Vec2 size = {});

  const Texture* texture() const { return texture_.get(); }
  const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
  const Rect& pixelRect() const { return pixelRect_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The size in sprite units.
  Vec2 size() const { return {pixelRect_.width / pixelsPerUnit_, pixelRect_.height / pixelsPerUnit_}; }
  const std::string& path() const { return path_; }

  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  const SpriteBorder& border() const { return border_; }
  void SetBorder(SpriteBorder b) { border_ = b; }
  bool hasBorder() const {
    return border_.left > 0 || border_.bottom > 0 || border_.right > 0 || border_.top > 0;
  }

  // The sprite's rectangle in texture coordinates, and the part inside the border.
  UVRect GetOuterUV() const;
  UVRect GetInnerUV() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect pixelRect_;
  float pixelsPerUnit_ = 1;
  std::string path_;
  Vec2 pivot_{0.5f, 0.5f};
  SpriteBorder border_{0, 0, 0, 0};
};

}  // namespace engine
