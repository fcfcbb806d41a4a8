/*
 * Picks the left-to-right direction by passing 0 to the base.
 */
#include "engine/ui/horizontal_layout_group.hpp"

namespace engine {

HorizontalLayoutGroup::HorizontalLayoutGroup() : ComponentT(0) {}

}  // namespace engine
