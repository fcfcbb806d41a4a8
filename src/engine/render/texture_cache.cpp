#include "engine/render/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/resources/resources.hpp"

namespace engine {
namespace {

bool IsSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr LoadSvg(const std::filesystem::path& file, int width, int height) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  return s;
}

}  // namespace

TextureCache::TextureCache(std::shared_ptr<RendererLife> owner) : owner_(std::move(owner)) {}

TextureCache::~TextureCache() = default;

void TextureCache::Clear() {
  entries_.clear();
}

std::string TextureCache::Key(std::string_view kind, std::string_view path, Vec2 size) {
  std::string key(kind);
  key += ':';
  key += path;
  if (size.x > 0 || size.y > 0) key += fmt::format("@{}x{}", std::lround(size.x), std::lround(size.y));
  return key;
}

std::shared_ptr<Sprite> TextureCache::GetSprite(std::string_view resourcePath, Vec2 size) {
  std::string key = Key("res", resourcePath, size);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.sprite;
  std::shared_ptr<Sprite> sprite;
  auto file = Resources::Resolve(resourcePath, {".svg", ".png"});
  if (!file) {
    ++failures_;  // Resolve has logged the path; the entry below keeps it from being logged again
  } else {
    sprite = Decode(*file, size, std::string(resourcePath));
  }
  entries_[key] = {sprite};
  return sprite;
}

std::shared_ptr<Texture> TextureCache::GetTexture(std::string_view resourcePath, Vec2 size) {
  auto sprite = GetSprite(resourcePath, size);
  return sprite ? sprite->sharedTexture() : nullptr;
}

std::shared_ptr<Sprite> TextureCache::LoadSpriteFile(const std::filesystem::path& file, Vec2 size) {
  std::string key = Key("file", file.string(), size);
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.sprite;
  auto sprite = Decode(file, size, file.string());
  entries_[key] = {sprite};
  return sprite;
}

std::shared_ptr<Sprite> TextureCache::Decode(const std::filesystem::path& file, Vec2 size,
                                             const std::string& name) {
  ++loads_;
  SurfacePtr surface;
  float pixelsPerUnit = 1;
  if (IsSvg(file)) {
    int w = size.x > 0 ? static_cast<int>(std::lround(size.x)) : 0;
    int h = size.y > 0 ? static_cast<int>(std::lround(size.y)) : 0;
    surface = LoadSvg(file, w, h);
    if (surface && (w > 0 || h > 0)) {
      // Sprite units stay those the file declares; the extra pixels raise the density.
      SurfacePtr natural = LoadSvg(file, 0, 0);
      if (natural && natural->w > 0) pixelsPerUnit = static_cast<float>(surface->w) / natural->w;
    }
  } else {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw) surface.reset(IMG_Load_RW(rw, 1));
  }
  if (!surface) {
    ++failures_;
    Log::Warningf("sprite '{}': cannot load the image file '{}': {}", name, file.string(), IMG_GetError());
    return nullptr;
  }
  auto texture = Texture::FromSurface(owner_, surface.get(), name);
  if (!texture) {
    ++failures_;
    return nullptr;
  }
  return std::make_shared<Sprite>(texture,
                                  Rect{0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)},
                                  pixelsPerUnit, name);
}

}  // namespace engine
