/*
 * Looks up a slot's picture and label on waking; a missing image is reported and leaves rewardIcon
 * null, which WheelWindow checks.
 */
#include "rewards/wheel_data.hpp"

#include "engine/core/node.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"

void WheelData::Awake() {
  rewardIcon = node()->GetComponent<engine::Image>();
  if (!rewardIcon)
    engine::ReportMissingReference(node(), "", engine::ComponentClassName(typeid(engine::Image)));
  rewardDesc = engine::RequireChild<engine::Text>(this, "Text");
}
