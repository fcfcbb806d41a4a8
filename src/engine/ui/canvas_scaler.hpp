#pragma once
// Scales a canvas node designed for a reference resolution (the game's 1080x1920 portrait) to the
// screen: scaleFactor = 2^lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), matchWidthOrHeight), so
// 0 fits the width, 1 the height, 0.5 the geometric mean. The node becomes a rectangle from the world
// origin of screen / scaleFactor canvas units, scaled by scaleFactor: in portrait it fills the screen
// exactly, and its children lay out against the grown or shrunk side.
//
// World units are the renderer's canvas units; the screen size is read from Platform::ScreenSize()
// (which the window fills in, in those units) when enabled and every frame, and the node is updated only
// when the result changes.
//
// Template keys: "referenceResolution": [w, h] (default [1080, 1920]), "matchWidthOrHeight": 0..1
// (default 0).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class CanvasScaler : public ComponentT<CanvasScaler> {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;

  static constexpr auto Properties() {
    return std::tuple{Property("referenceResolution", &CanvasScaler::referenceResolution),
                      Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)};
  }

  // The factor for a screen size (no node needed).
  float ScaleFor(Vec2 screen) const;
  // The factor last applied (1 before the first).
  float scaleFactor() const { return scaleFactor_; }
  // Reads the screen size and applies it now.
  void Refresh();
  // Applies a given screen size (Refresh reads Platform::ScreenSize()).
  void Apply(Vec2 screen);

  void OnEnable() override;
  void Update() override;

 protected:
  void OnLoaded(const PropertyReader& in) override {
    in.Clamp("matchWidthOrHeight", matchWidthOrHeight, 0, 1);
  }

 private:
  float scaleFactor_ = 1;
  Vec2 applied_{-1, -1};
};

}  // namespace engine
