#pragma once
// The textures and sprites of one renderer, by resource path. Each image file is decoded once: a steady
// frame loads nothing new (loads() stays put). A file that cannot be loaded is remembered as missing, logged
// once with its path, and gives null from then on.
//
// SVG files are rasterised by SDL_image's built-in nanosvg: shapes, paths, strokes, rounded rectangles,
// linear and radial gradients. Write the coordinates of a bounding-box gradient as percentages
// (x2="100%"): nanosvg reads a bare fraction (x2="1") as one pixel. Text elements are not drawn.
// An SVG must declare its size (width and height, or a viewBox), and its raster may have at most 4096
// pixels on a side and 8 M in all: a larger or sizeless one is refused with a warning naming the file.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"

namespace engine {

struct RendererLife;
class Sprite;
class Texture;

class TextureCache {
 public:
  explicit TextureCache(std::shared_ptr<RendererLife> owner);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // By resource path without extension ("Sprites/test/seal"): the path as is, then .svg, then .png.
  // An SVG is rasterised at `size` when given (aspect kept), else at the size it declares.
  std::shared_ptr<Sprite> GetSprite(std::string_view resourcePath, Vec2 size = {});
  std::shared_ptr<Texture> GetTexture(std::string_view resourcePath, Vec2 size = {});
  // By file path (tools and tests).
  std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, Vec2 size = {});

  // SVGs are rasterised at their size times this (the output's pixels per canvas unit, so a picture
  // shown at half size is not rasterised at full size); their sprite units stay the same. Default 1.
  void SetRasterScale(float scale) { rasterScale_ = scale > 0 ? scale : 1.f; }
  float rasterScale() const { return rasterScale_; }

  // Image files decoded so far, and the ones that failed.
  int loads() const { return loads_; }
  int failures() const { return failures_; }
  size_t size() const { return entries_.size(); }
  void Clear();

  const std::shared_ptr<RendererLife>& owner() const { return owner_; }

 private:
  struct Entry {
    std::shared_ptr<Sprite> sprite;  // null for a missing file
  };
  std::shared_ptr<Sprite> Decode(const std::filesystem::path& file, Vec2 size, const std::string& name);
  static std::string Key(std::string_view kind, std::string_view path, Vec2 size);

  std::shared_ptr<RendererLife> owner_;
  std::unordered_map<std::string, Entry> entries_;
  float rasterScale_ = 1;
  int loads_ = 0;
  int failures_ = 0;
};

}  // namespace engine
