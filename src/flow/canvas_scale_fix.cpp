/*
 * Sets the canvas scaler's match once, in Awake, from the screen's proportions.
 */
#include "flow/canvas_scale_fix.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/canvas_scaler.hpp"

float CanvasScaleFix::MatchFor(int width, int height) {
  // Avoids dividing by zero; an unknown width gets the blend.
  if (width <= 0) return 0.5f;
  // 1536 x 2048 gives 1.33 and matches height; 1080 x 1920 gives 1.78 and blends.
  return static_cast<float>(height) / static_cast<float>(width) <= kWideRatio ? 1.f : 0.5f;
}

void CanvasScaleFix::Awake() {
  CanvasScaler = GetComponent<engine::CanvasScaler>();
  if (!CanvasScaler) {
    engine::ReportMissingReference(node(), ".", "CanvasScaler");
    return;
  }
  const auto screen = engine::Platform::ScreenSize();
  CanvasScaler->matchWidthOrHeight = MatchFor(screen.width, screen.height);
}
