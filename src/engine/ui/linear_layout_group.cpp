/*
 * Stacks children along axis_, 0 for x and 1 for y, with one code path for both directions.
 * PreferredSize measures the stack for the base's fitContent step; Arrange then walks the
 * children, handing each offset and size to SetChild.
 */
#include "engine/ui/linear_layout_group.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/render/property_reader.hpp"

namespace engine {
namespace {

float At(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

Vec2 LinearLayoutGroup::PreferredSize() const {
  auto children = LayoutChildren();
  float along = 0, across = 0;
  for (Node* c : children) {
    along += At(c->size(), axis_);
    across = std::max(across, At(c->size(), 1 - axis_));
  }
  // The empty check matters: size() - 1 is unsigned and would wrap to a huge gap count.
  if (!children.empty()) along += spacing * static_cast<float>(children.size() - 1);
  Vec2 out = axis_ == 0 ? Vec2{along, across} : Vec2{across, along};
  return out + Vec2{padding.horizontal(), padding.vertical()};
}

void LinearLayoutGroup::FitAxes(bool& x, bool& y) const {
  x = axis_ == 0;
  y = axis_ == 1;
}

void LinearLayoutGroup::Arrange(const std::vector<Node*>& children) {
  if (children.empty()) return;
  int cross = 1 - axis_;
  Vec2 size = node()->size();
  float innerCross = cross == 0 ? size.x - padding.horizontal() : size.y - padding.vertical();
  float required = spacing * static_cast<float>(children.size() - 1);
  for (Node* c : children) required += At(c->size(), axis_);
  float pos = StartOffset(axis_, required);
  float crossStart = cross == 0 ? padding.left : padding.top;
  for (Node* c : children) {
    Vec2 childSize = c->size();
    // Clamped at 0 because SetChild reads a negative size as "keep the child's own", which padding
    // wider than the node would otherwise trigger.
    float crossSize = stretchChildren ? std::max(0.f, innerCross) : At(childSize, cross);
    // A 40-wide child centred in an inner width of 100 starts 30 past the padding.
    float crossPos = crossStart + (innerCross - crossSize) * AlignmentOnAxis(cross);
    Vec2 offset = axis_ == 0 ? Vec2{pos, crossPos} : Vec2{crossPos, pos};
    Vec2 wanted = axis_ == 0 ? Vec2{childSize.x, crossSize} : Vec2{crossSize, childSize.y};
    SetChild(c, offset, wanted);
    pos += At(childSize, axis_) + spacing;
  }
}

}  // namespace engine
