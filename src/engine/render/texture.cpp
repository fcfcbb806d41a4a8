/*
 * Wraps SDL textures with their size and name, and ties each to a shared record that tells whether
 * its renderer still lives.
 */
#include "engine/render/texture.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace engine {

Texture::Texture(std::shared_ptr<RendererLife> owner, SDL_Texture* texture, int width, int height,
                 std::string name)
    : owner_(std::move(owner)), texture_(texture), width_(width), height_(height), name_(std::move(name)) {}

Texture::~Texture() {
  // SDL_DestroyRenderer frees its renderer's textures too, so once alive is cleared this handle
  // must not reach SDL again.
  if (texture_ && owner_ && owner_->alive) SDL_DestroyTexture(texture_);
}

std::shared_ptr<Texture> Texture::FromSurface(std::shared_ptr<RendererLife> owner, SDL_Surface* surface,
                                              std::string name) {
  if (!owner || !owner->alive || !surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(owner->renderer, surface);
  if (!t) {
    Log::Errorf("texture '{}': cannot upload {}x{} pixels: {}", name, surface->w, surface->h, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // sprites are drawn at many sizes
  // The surface still belongs to the caller; the texture keeps just its dimensions.
  return std::make_shared<Texture>(std::move(owner), t, surface->w, surface->h, std::move(name));
}

}  // namespace engine
