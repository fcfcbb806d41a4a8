/*
 * Adds only a constructor argument, 1; the stacking itself is inherited.
 */
#include "engine/ui/vertical_layout_group.hpp"

namespace engine {

VerticalLayoutGroup::VerticalLayoutGroup() : ComponentT(1) {}

}  // namespace engine
