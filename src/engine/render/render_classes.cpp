/*
 * Enters the drawing components in the class registry under one module, each with its qualified
 * name. The bases Graphic and MeshModifier are included, although MeshModifier is abstract and
 * cannot be instantiated itself.
 */
#include "engine/render/render_classes.hpp"

#include "engine/render/canvas_group.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/image.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/text.hpp"

namespace engine {

void RegisterEngineRenderClasses(ClassRegistry& registry) {
  registry.Register<Graphic>("engine", "engine.Graphic");
  registry.Register<MeshModifier>("engine", "engine.MeshModifier");
  registry.Register<Image>("engine", "engine.Image");
  registry.Register<Text>("engine", "engine.Text");
  registry.Register<CanvasGroup>("engine", "engine.CanvasGroup");
  registry.Register<RectMask2D>("engine", "engine.RectMask2D");
}

}  // namespace engine
