/*
 * Animates a value by writing start + change * progress through a setter. The endpoints are fixed
 * in Startup from what the getter returns then, or earlier in From, whose flag makes Startup leave
 * them alone. The overloaded helpers give the four value types the same arithmetic.
 */
#include "engine/tween/value_tween.hpp"

#include "engine/core/log.hpp"

namespace engine {
namespace {
float Add(float a, float b) {
  return a + b;
}
float Sub(float a, float b) {
  return a - b;
}
float Scale(float a, float s) {
  return a * s;
}
Vec2 Add(Vec2 a, Vec2 b) {
  return a + b;
}
Vec2 Sub(Vec2 a, Vec2 b) {
  return a - b;
}
Vec2 Scale(Vec2 a, float s) {
  return a * s;
}
Vec3 Add(Vec3 a, Vec3 b) {
  return a + b;
}
Vec3 Sub(Vec3 a, Vec3 b) {
  return a - b;
}
Vec3 Scale(Vec3 a, float s) {
  return a * s;
}
Color Add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color Sub(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color Scale(Color a, float s) {
  return {a.r * s, a.g * s, a.b * s, a.a * s};
}
}  // namespace

template <class T>
ValueTween<T>::ValueTween(Getter getter, Setter setter, T end, float duration)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), setting_(end) {}

// With a current value of 10 and a setting of 3, the tween runs from 3 to 10, or from 13 to 10
// when relative.
template <class T>
void ValueTween<T>::From(bool relative) {
  if (started_ || killed_) {
    Log::Warning("tween: From must be set before the tween starts; ignored");
    return;
  }
  if (!getter_ || !setter_ || !TargetAlive()) return;
  T current = getter_();
  start_ = relative ? Add(current, setting_) : setting_;
  end_ = current;
  change_ = Sub(end_, start_);
  isFrom_ = true;
  setter_(start_);
}

template <class T>
bool ValueTween<T>::Startup() {
  if (!getter_ || !setter_) {
    Log::Error("tween: a value tween needs a getter and a setter; killed");
    return false;
  }
  if (!isFrom_) {
    start_ = getter_();
    end_ = relative_ ? Add(start_, setting_) : setting_;
    change_ = Sub(end_, start_);
  }
  return true;
}

template <class T>
void ValueTween<T>::Render(float progress, long long loop, bool) {
  float p = progress;
  // Each finished loop adds a whole change: from 0 to 10, loop 2 at progress 0.5 gives p = 2.5 and
  // the value 25.
  if (loopType_ == LoopType::Incremental && loop > 0) {
    p += static_cast<float>(loop);
  } else if (p == 1) {
    setter_(end_);  // exactly the end value, not start + change
    return;
  } else if (p == 0) {
    setter_(start_);
    return;
  }
  setter_(Add(start_, Scale(change_, p)));
}

template <class T>
void ValueTween<T>::ReleaseValues() {
  getter_ = nullptr;
  setter_ = nullptr;
}

// The template bodies live in this source, so another value type needs a line here, one in the
// header and its own helpers.
template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;

}  // namespace engine
