/*
 * Derives one scale from the screen size and writes it to the node's transform. OnEnable applies
 * it through Refresh; after that Update calls Apply when the size or the computed factor differs
 * from the last one, which also catches edits to the public settings.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/property_reader.hpp"

namespace engine {

// With a 1080x1920 reference, a 2160x1920 screen gives logarithms 1 and 0: match 0 scales by 2,
// match 0.5 by about 1.41.
float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::Apply(Vec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) {
    Log::Warningf("{}: screen size {}x{} ignored", PropertyReader::Where(*this), screen.x, screen.y);
    return;
  }
  float scale = ScaleFor(screen);
  scaleFactor_ = scale;
  applied_ = screen;
  Node* n = node();
  if (!n) return;
  n->SetPivot({0, 0});
  if (n->anchorMin() != n->anchorMax()) n->SetAnchors({0, 0}, {0, 0});
  n->SetLocalScale({scale, scale, 1});
  // Multiplied by the scale, this size covers the screen again.
  n->SetSize(screen / scale);
  n->SetWorldPosition({0, 0, n->localPosition().z});
}

void CanvasScaler::Refresh() {
  Platform::Size s = Platform::ScreenSize();
  Apply({static_cast<float>(s.width), static_cast<float>(s.height)});
}

void CanvasScaler::OnEnable() {
  Refresh();
}

void CanvasScaler::Update() {
  Platform::Size s = Platform::ScreenSize();
  Vec2 screen{static_cast<float>(s.width), static_cast<float>(s.height)};
  if (screen != applied_ || ScaleFor(screen) != scaleFactor_) Apply(screen);
}

}  // namespace engine
