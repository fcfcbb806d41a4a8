#pragma once
// The base of the layout groups: places the active children of its node inside the node's rectangle,
// less the padding. A layout is made when the group is enabled and then in LateUpdate whenever it is
// dirty: SetLayoutDirty(), a child added, removed, reordered, shown or hidden, the node's size (or, for
// the stacking groups, a child's size) changed. LayoutNow() makes it at once (a recycled list that has
// just added rows). Children are given top-left anchors; their positions come from the group.
//
// With fitContent, the group also sizes its node to what the children need along the axis it grows in
// (a vertical list's height, ...), so a scroll view's content can follow its rows.
//
// Template keys (shared by every layout group):
//   "padding":        [left, right, top, bottom] (default 0s)
//   "childAlignment": "UpperLeft" … "MiddleCenter" … "LowerRight" (default "UpperLeft")
//   "fitContent":     true/false (default false)
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

class PropertyReader;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  bool operator==(const Padding&) const = default;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitContent = false;

  static constexpr auto Properties() {
    return std::tuple{Property("padding", &LayoutGroup::padding, ReadPadding),
                      Property("childAlignment", &LayoutGroup::childAlignment, kTextAnchorNames),
                      Property("fitContent", &LayoutGroup::fitContent)};
  }

  void SetLayoutDirty() { dirty_ = true; }
  void LayoutNow();
  // The children it lays out: active ones, in sibling order.
  std::vector<Node*> LayoutChildren() const;
  // The size the node needs for its children (padding included), the axes it does not size left as now.
  virtual Vec2 PreferredSize() const = 0;
  // Times a layout was made (tests: a steady frame makes none).
  int layoutCount() const { return layoutCount_; }

  void OnEnable() override;
  void LateUpdate() override;

 protected:
  // [left, right, top, bottom]
  static void ReadPadding(LayoutGroup& self, const PropertyReader& in, std::string_view key);
  // Places the children; fitContent sizing is done by the base before.
  virtual void Arrange(const std::vector<Node*>& children) = 0;
  // Which axes fitContent sizes (x, y).
  virtual void FitAxes(bool& x, bool& y) const = 0;
  // Whether the children's sizes take part in the layout (for change detection).
  virtual bool DependsOnChildSizes() const { return true; }
  // Places a child with its top-left corner at `offset` from the node's top-left corner (y down) and
  // the given size (a negative size keeps the child's own along that axis).
  void SetChild(Node* child, Vec2 offset, Vec2 size) const;
  // Where the children's block starts along an axis (from the left or the top, padding included), for a
  // block `required` long without padding.
  float StartOffset(int axis, float required) const;
  // The alignment along an axis as 0, 0.5 or 1 (left/top to right/bottom).
  float AlignmentOnAxis(int axis) const;

 private:
  struct Seen {
    const Node* node;
    Vec2 size;
    bool operator==(const Seen&) const = default;
  };
  bool Changed();

  bool dirty_ = true;
  std::vector<Seen> seen_;
  Vec2 seenSize_{-1, -1};
  int layoutCount_ = 0;
};

}  // namespace engine
