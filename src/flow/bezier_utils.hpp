#pragma once
// Points along a quadratic Bézier curve, for the reward coins' flight:
//   B(t) = (1 - t)^2 start + 2 (1 - t) t control + t^2 end
// GetBeizerList gives B(i / segmentNum) for i = 1 .. segmentNum: the start point itself is left out and
// the last point is the end. A segment count below 1 gives no points.
#include <vector>

#include "engine/core/math.hpp"

class BezierUtils {
 public:
  BezierUtils() = delete;

  // B(t) for t in 0..1.
  static engine::Vec3 BezierPoint(float t, engine::Vec3 start, engine::Vec3 control, engine::Vec3 end);
  static std::vector<engine::Vec3> GetBeizerList(engine::Vec3 start, engine::Vec3 control, engine::Vec3 end,
                                                 int segmentNum);
};
