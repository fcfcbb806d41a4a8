#pragma once
// An avatar: one of a set of pictures shown in an image (the rank list shows the avatar number the
// server sends). Template key "HeadSprites": the pictures' resource paths in order; the image is the
// child "Head".
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Image;
}

class PlayerHead : public engine::ComponentT<PlayerHead> {
 public:
  PlayerHead() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("HeadSprites", &PlayerHead::HeadSprites)};
  }
  void Awake() override;

  // Shows picture `index`; an index outside the set is logged and changes nothing.
  void SetSprite(int index);

  std::vector<std::string> HeadSprites;
  engine::Image* Head = nullptr;
};
