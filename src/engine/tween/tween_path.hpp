#pragma once
// A path through waypoints, walked at constant speed: straight segments, or a Catmull-Rom curve through
// every point (sampled finely, so the speed stays even along the curve).
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class PathType { Linear, CatmullRom };

class TweenPath {
 public:
  static constexpr int kSamplesPerSegment = 16;

  TweenPath() = default;
  TweenPath(std::vector<Vec3> waypoints, PathType type);

  // The point at a fraction of the length (0 = first waypoint, 1 = last). Outside 0..1 the path goes on
  // along its first or last piece, so overshooting eases overshoot along the path.
  Vec3 Evaluate(float percent) const;
  float Length() const { return length_; }
  const std::vector<Vec3>& waypoints() const { return waypoints_; }
  bool empty() const { return waypoints_.empty(); }

 private:
  std::vector<Vec3> waypoints_;
  std::vector<Vec3> points_;     // the polyline actually walked
  std::vector<float> distance_;  // distance from the start to each point of points_
  float length_ = 0;
};

}  // namespace engine
