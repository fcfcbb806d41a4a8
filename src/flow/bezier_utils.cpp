/*
 * Samples a quadratic curve at even steps of t, which are not even distances along the curve.
 */
#include "flow/bezier_utils.hpp"

engine::Vec3 BezierUtils::BezierPoint(float t, engine::Vec3 start, engine::Vec3 control, engine::Vec3 end) {
  const float u = 1.f - t;
  // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
  const float a = u * u, b = 2.f * u * t, c = t * t;
  return {a * start.x + b * control.x + c * end.x, a * start.y + b * control.y + c * end.y,
          a * start.z + b * control.z + c * end.z};
}

std::vector<engine::Vec3> BezierUtils::GetBeizerList(engine::Vec3 start, engine::Vec3 control,
                                                     engine::Vec3 end, int segmentNum) {
  std::vector<engine::Vec3> points;
  if (segmentNum < 1) return points;
  points.reserve(static_cast<size_t>(segmentNum));
  for (int i = 1; i <= segmentNum; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segmentNum);
    // The last point is end itself, free of rounding; four segments give t = 0.25, 0.5, 0.75, then
    // end.
    points.push_back(i == segmentNum ? end : BezierPoint(t, start, control, end));
  }
  return points;
}
