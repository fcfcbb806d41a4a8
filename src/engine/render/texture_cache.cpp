#include "engine/render/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/resources/resources.hpp"

namespace engine {
namespace {

// The largest picture an SVG is rasterised to. Nothing on the 1080 x 1920 canvas needs more than 4096
// pixels on a side, and 8 M pixels (32 MB) bound one picture; a file declaring more (46341 x 46341
// overflowed the rasteriser) is refused with a log line naming it, and the game goes on without it.
constexpr int kMaxRasterSide = 4096;
constexpr long long kMaxRasterPixels = 4096LL * 2048;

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

// The width and height an SVG file declares on its root element (plain numbers, px or absolute units at
// 96 per inch, as the rasteriser reads them), else its viewBox; zero when it declares neither (the
// rasteriser would then take the size of whatever the shapes cover).
Vec2 DeclaredSvgSize(const std::filesystem::path& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return {};
  std::string head(16384, '\0');
  size_t got = SDL_RWread(rw, head.data(), 1, head.size());
  SDL_RWclose(rw);
  head.resize(got);
  size_t open = head.find("<svg");
  if (open == std::string::npos) return {};
  size_t close = head.find('>', open);
  std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
  auto attribute = [&tag](const char* name) -> std::string {
    for (char quote : {'"', '\''}) {
      for (char before : {' ', '\n', '\t', '\r'}) {
        std::string key = std::string(1, before) + name + "=" + quote;
        size_t at = tag.find(key);
        if (at == std::string::npos) continue;
        at += key.size();
        size_t end = tag.find(quote, at);
        return end == std::string::npos ? std::string() : tag.substr(at, end - at);
      }
    }
    return {};
  };
  auto number = [](const std::string& text) -> float {
    if (text.empty()) return 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    std::string unit = end ? std::string(end) : "";
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
    float perUnit = 0;
    if (unit.empty() || unit == "px")
      perUnit = 1;
    else if (unit == "pt")
      perUnit = 96.f / 72.f;
    else if (unit == "pc")
      perUnit = 16;
    else if (unit == "in")
      perUnit = 96;
    else if (unit == "cm")
      perUnit = 96.f / 2.54f;
    else if (unit == "mm")
      perUnit = 96.f / 25.4f;
    float size = v * perUnit;
    return std::isfinite(size) && size > 0 ? size : 0;
  };
  Vec2 size{number(attribute("width")), number(attribute("height"))};
  if (size.x > 0 && size.y > 0) return size;
  float box[4] = {0, 0, 0, 0};
  std::string view = attribute("viewBox");
  if (!view.empty() &&
      std::sscanf(view.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &box[0], &box[1], &box[2], &box[3]) == 4 &&
      std::isfinite(box[2]) && std::isfinite(box[3]) && box[2] > 0 && box[3] > 0)
    return {box[2], box[3]};
  return {};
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
    // The declared size gives the sprite units; the raster is the asked size (or the declared one)
    // times the raster scale, the aspect kept.
    Vec2 declared = DeclaredSvgSize(file);
    if (declared.x <= 0 || declared.y <= 0) {
      ++failures_;
      Log::Warningf(
          "sprite '{}': the picture '{}' declares no size (width and height, or a viewBox); it is not drawn",
          name, file.string());
      return nullptr;
    }
    Vec2 want = size.x > 0 || size.y > 0 ? size : declared;
    // The pixels it comes out at: inside the asked box, or along the one side asked.
    double aspect = static_cast<double>(declared.x) / declared.y;
    double w = want.x * static_cast<double>(rasterScale_), h = want.y * static_cast<double>(rasterScale_);
    if (w > 0 && h > 0) {
      if (w / h > aspect)
        w = h * aspect;
      else
        h = w / aspect;
    } else if (w > 0) {
      h = w / aspect;
    } else {
      w = h * aspect;
    }
    w = std::ceil(std::max(w, 1.0));
    h = std::ceil(std::max(h, 1.0));
    if (!(w <= kMaxRasterSide && h <= kMaxRasterSide && w * h <= kMaxRasterPixels)) {
      ++failures_;
      Log::Warningf(
          "sprite '{}': the picture '{}' would be {:.0f}x{:.0f} pixels, more than a picture may have ({} on "
          "a "
          "side, {} in all); it is not drawn",
          name, file.string(), w, h, kMaxRasterSide, kMaxRasterPixels);
      return nullptr;
    }
    int rw = want.x > 0 ? std::max(1, static_cast<int>(std::lround(want.x * rasterScale_))) : 0;
    int rh = want.y > 0 ? std::max(1, static_cast<int>(std::lround(want.y * rasterScale_))) : 0;
    surface = LoadSvg(file, rw, rh);
    if (surface && declared.x > 0) pixelsPerUnit = static_cast<float>(surface->w) / declared.x;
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
