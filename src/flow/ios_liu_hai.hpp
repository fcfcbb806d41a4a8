#pragma once
// The notch (刘海) detector: a desktop screen has no notch, so nothing is moved out of its way.
#include "engine/core/component.hpp"

class IOSLiuHai : public engine::ComponentT<IOSLiuHai> {
 public:
  static bool HasNotch() { return false; }
};
