/*
 * Computes a mask's world-space bounds from the smallest and largest coordinates of its node's
 * four corners, and lets children be hit only inside them; without a node nothing is hit.
 */
#include "engine/render/rect_mask_2d.hpp"

#include <algorithm>

#include "engine/core/node.hpp"

namespace engine {

Rect RectMask2D::WorldRect() const {
  if (!node()) return {};
  Vec2 c[4];
  node()->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask2D::RaycastFilterChildren(Vec2 p) const {
  return node() && WorldRect().Contains(p);
}

}  // namespace engine
