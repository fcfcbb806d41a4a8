#pragma once
// Clips the drawing and the pointer hits of a node's children to the node's rectangle (its axis-aligned
// bounds in world space when rotated); masks inside masks intersect. The node's own graphic is not clipped.
#include "engine/core/component.hpp"

namespace engine {

class RectMask2D : public ComponentT<RectMask2D> {
 public:
  // The clip rectangle in world space.
  Rect WorldRect() const;
  bool RaycastFilterChildren(Vec2 worldPoint) const override;
};

}  // namespace engine
