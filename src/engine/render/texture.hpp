#pragma once
// A texture owned by one SDL renderer. The renderer may go away before the last holder of a texture
// (a sprite kept by a component): the texture then only forgets its handle, it never frees it twice.
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// Shared between a renderer and its textures: cleared when the renderer is destroyed.
struct RendererLife {
  SDL_Renderer* renderer = nullptr;
  bool alive = true;
};

class Texture {
 public:
  // Takes ownership of the SDL texture.
  Texture(std::shared_ptr<RendererLife> owner, SDL_Texture* texture, int width, int height, std::string name);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Uploads a surface (any format) as a new blended texture; null (and an error log) on failure.
  static std::shared_ptr<Texture> FromSurface(std::shared_ptr<RendererLife> owner, SDL_Surface* surface,
                                              std::string name);

  SDL_Texture* sdl() const { return owner_ && owner_->alive ? texture_ : nullptr; }
  // The renderer this texture belongs to (null once that renderer is gone).
  SDL_Renderer* renderer() const { return owner_ && owner_->alive ? owner_->renderer : nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }

 private:
  std::shared_ptr<RendererLife> owner_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string name_;
};

}  // namespace engine
