#pragma once
// Stacks the active children top to bottom (see LinearLayoutGroup for the keys: "padding", "childAlignment",
// "fitContent", "spacing", "stretchChildren").
#include "engine/ui/linear_layout_group.hpp"

namespace engine {

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, LinearLayoutGroup> {
 public:
  VerticalLayoutGroup();
};

}  // namespace engine
