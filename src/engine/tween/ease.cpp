/*
 * Turns linear progress into eased progress with one closed formula per curve, and converts eases
 * to and from their names. Evaluate clamps its input first, so the formulas can count on 0..1; the
 * bounce cases share OutBounce and the elastic ones ElasticShift. One name table serves both
 * directions of the conversion, and ReadProperty builds on it. No state is kept between calls.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/property_reader.hpp"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// Four arcs of one parabola, each moved to its own lowest point. Since 7.5625 is 2.75 squared, the
// first reaches 1 at t = 1/2.75; the others dip to 0.75, 0.9375 and 0.984375 and are back at 1 at
// each boundary, so the pieces join without a jump.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of amplitude a and period p start at 0.
float ElasticShift(float& a, float p) {
  // asin(1 / a) has no value for a below 1. The amplitude is raised through the reference so that
  // the caller scales by the same number; p / 4 is what the formula below gives for a = 1.
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / kTwoPi * std::asin(1 / a);
}

// A new ease needs a row here and a larger count. Without its row the code still compiles, but
// FromName rejects the name and Name answers "Linear".
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};
}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot, float period) {
  // Progress outside 0..1 would put a negative number under the square roots of the Circ curves.
  t = std::clamp(t, 0.f, 1.f);
  const float s = overshoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      // u runs from -1 to 0 over the second half, so at t = 0.5 this gives 0.5, where the first
      // half ends.
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    case Ease::InExpo:
      // The power alone would start at 2^-10, about 0.001, and not at 0; OutExpo has the same gap
      // at t = 1.
      return t == 0 ? 0 : std::pow(2.f, 10 * (t - 1));
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      if (t < 0.5f) return 0.5f * std::pow(2.f, 20 * t - 10);
      return 1 - 0.5f * std::pow(2.f, -20 * t + 10);
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      float u = 2 * t - 2;
      return 0.5f * (std::sqrt(1 - u * u) + 1);
    }
    case Ease::InElastic: {
      if (t == 0 || t == 1) return t;
      // The period divides below, so zero or a negative one falls back to the default.
      float a = s, p = period > 0 ? period : kDefaultPeriod;
      float shift = ElasticShift(a, p);
      float u = t - 1;
      return -(a * std::pow(2.f, 10 * u) * std::sin((u - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      float a = s, p = period > 0 ? period : kDefaultPeriod;
      float shift = ElasticShift(a, p);
      return a * std::pow(2.f, -10 * t) * std::sin((t - shift) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      // The period is stretched for the two-sided curve, 0.3 becoming 0.45. u runs from -1 to 1,
      // and both halves give 0.5 at u = 0.
      float a = s, p = (period > 0 ? period : kDefaultPeriod) * 1.5f;
      float shift = ElasticShift(a, p);
      float u = 2 * t - 1;
      if (u < 0) return -0.5f * a * std::pow(2.f, 10 * u) * std::sin((u - shift) * kTwoPi / p);
      return 0.5f * a * std::pow(2.f, -10 * u) * std::sin((u - shift) * kTwoPi / p) + 1;
    }
    case Ease::InBack:
      // Below 0 while t < s / (s + 1), about 0.63 with the default overshoot, then up to exactly
      // 1.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      // With the default overshoot the peak is about 1.1, near t = 0.58.
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would halve the overshoot as well. Raising
      // 1.70158 to about 2.59 brings it back to roughly 10%.
      float k = s * 1.525f;
      float u = 2 * t;
      if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
      u -= 2;
      return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // The first half is the bounce mirrored and halved: t = 0.25 takes OutBounce(0.5) = 0.7656
      // and gives about 0.117.
      if (t < 0.5f) return 0.5f * (1 - OutBounce(1 - 2 * t));
      return 0.5f * OutBounce(2 * t - 1) + 0.5f;
  }
  // Reached only by a value that is no enumerator, such as a cast integer; it then acts as Linear.
  return t;
}

std::optional<Ease> Easing::FromName(std::string_view name) {
  // The match is exact, including case: "outback" finds nothing.
  for (auto& [ease, text] : kNames)
    if (text == name) return ease;
  return std::nullopt;
}

std::string_view Easing::Name(Ease ease) {
  for (auto& [e, text] : kNames)
    if (e == ease) return text;
  return "Linear";
}

void ReadProperty(const PropertyReader& in, std::string_view key, Ease& ease) {
  std::string name;
  in.Read(key, name);
  // An unknown name leaves ease as the caller had it, so a default set beforehand survives a bad
  // entry.
  if (auto e = Easing::FromName(name))
    ease = *e;
  else
    Log::Errorf("{}: \"{}\" names no ease: '{}'", in.where(), key, name);
}

}  // namespace engine
