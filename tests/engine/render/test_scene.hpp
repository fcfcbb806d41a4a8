#pragma once
// A scene that shows what the render piece draws: CJK text in the serif and sans fonts, SVG sprites
// (plain, 9-slice and radial fill), a rotated image, a half-faded canvas group, a clipping mask and
// rich-text mark-up. Sprites come from resources/Sprites/test/ (Resources' root must point at resources/).
#include "engine/core/node.hpp"

namespace render_test {

// Fills a 1080x1920 canvas node (pivot at its bottom-left corner).
void BuildEngineTestScene(engine::Node* canvas);

}  // namespace render_test
