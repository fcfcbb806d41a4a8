#pragma once
// Named easing curves. An ease maps the linear progress of a tween (0..1) to the progress of its value;
// every curve starts at 0 and ends at 1, and the Back and Elastic ones overshoot on the way.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

class Easing {
 public:
  static constexpr float kDefaultOvershoot = 1.70158f;
  static constexpr float kDefaultPeriod = 0.3f;

  // The eased progress at t (0..1). Back curves use the overshoot; Elastic curves read it as the
  // amplitude (below 1 counts as 1) together with the period.
  static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot,
                        float period = kDefaultPeriod);

  // "OutBack" -> Ease::OutBack (templates and tables name eases as text).
  static std::optional<Ease> FromName(std::string_view name);
  static std::string_view Name(Ease ease);
};

class PropertyReader;
// A property that is an ease: a template names it ("OutBack").
void ReadProperty(const PropertyReader& in, std::string_view key, Ease& ease);

}  // namespace engine
