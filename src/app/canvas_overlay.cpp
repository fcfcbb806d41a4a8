#include "app/canvas_overlay.hpp"

#include "engine/core/engine.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace app {

engine::Node* CanvasOverlay(engine::Engine& engine) {
  if (engine::Node* overlay = engine.persistentRoot()->Find("Overlay")) return overlay;
  engine::Node* overlay = engine.persistentRoot()->CreateChild("Overlay");
  overlay->SetAsLastSibling();
  // The persistent root sits at the canvas origin; the layer covers the whole canvas from there.
  overlay->SetPivot({0, 0});
  overlay->SetSizeDelta(engine::SdlRenderer::kDefaultCanvas);
  return overlay;
}

}  // namespace app
