#pragma once
// The shared part of VerticalLayoutGroup and HorizontalLayoutGroup: children stacked along one axis in
// sibling order, `spacing` apart, each keeping its own size along that axis. Across the axis they keep
// their size too (and are placed by childAlignment) unless stretchChildren makes them fill the inner
// width (vertical) or height (horizontal). The stack as a whole sits inside the padding by
// childAlignment; fitContent sizes the node along the stacking axis.
//
// Template keys: LayoutGroup's ("padding", "childAlignment", "fitContent"), and
//   "spacing":         units between neighbours (default 0)
//   "stretchChildren": true/false (default false)
#include "engine/ui/layout_group.hpp"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool stretchChildren = false;

  static constexpr auto Properties() {
    return std::tuple_cat(LayoutGroup::Properties(),
                          std::tuple{Property("spacing", &LinearLayoutGroup::spacing),
                                     Property("stretchChildren", &LinearLayoutGroup::stretchChildren)});
  }

  // 0: horizontal (left to right), 1: vertical (top to bottom).
  int axis() const { return axis_; }
  Vec2 PreferredSize() const override;

 protected:
  explicit LinearLayoutGroup(int axis) : axis_(axis) {}
  void Arrange(const std::vector<Node*>& children) override;
  void FitAxes(bool& x, bool& y) const override;

 private:
  int axis_;
};

}  // namespace engine
