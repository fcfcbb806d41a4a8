#pragma once
// Stacks the active children left to right (see LinearLayoutGroup for the keys: "padding", "childAlignment",
// "fitContent", "spacing", "stretchChildren").
#include "engine/ui/linear_layout_group.hpp"

namespace engine {

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, LinearLayoutGroup> {
 public:
  HorizontalLayoutGroup();
};

}  // namespace engine
