/*
 * Turns waypoints into a polyline with running distances, then finds points on it by fraction of
 * the total length. The constructor does the sampling and measuring once; Evaluate just searches
 * the stored distances. Equal steps of the fraction therefore cover equal lengths, however
 * unevenly the samples are spaced.
 */
#include "engine/tween/tween_path.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float Distance(Vec3 a, Vec3 b) {
  Vec3 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}
}  // namespace

TweenPath::TweenPath(std::vector<Vec3> waypoints, PathType type) : waypoints_(std::move(waypoints)) {
  // Repeated points add nothing but zero-length pieces.
  std::vector<Vec3> pts;
  for (const Vec3& p : waypoints_)
    if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
  // Two distinct points with mirrored ends would give a straight line anyway, so they skip the
  // sampling.
  if (type == PathType::CatmullRom && pts.size() > 2) {
    const size_t n = pts.size();
    points_.push_back(pts[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
      Vec3 p0 = i == 0 ? pts[0] * 2 - pts[1] : pts[i - 1];  // mirrored ends keep the tangents natural
      Vec3 p3 = i + 2 < n ? pts[i + 2] : pts[n - 1] * 2 - pts[n - 2];
      for (int s = 1; s <= kSamplesPerSegment; ++s) {
        float t = static_cast<float>(s) / kSamplesPerSegment;
        // The last sample is the waypoint itself, free of rounding. Three waypoints give 1 + 2 *
        // 16 = 33 points.
        points_.push_back(s == kSamplesPerSegment ? pts[i + 1] : CatmullRom(p0, pts[i], pts[i + 1], p3, t));
      }
    }
  } else {
    points_ = std::move(pts);
  }
  distance_.resize(points_.size());
  for (size_t i = 1; i < points_.size(); ++i)
    distance_[i] = distance_[i - 1] + Distance(points_[i - 1], points_[i]);
  length_ = distance_.empty() ? 0 : distance_.back();
}

Vec3 TweenPath::Evaluate(float percent) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || length_ <= 0) return points_.front();
  if (percent == 1.f) return points_.back();
  const float d = percent * length_;
  // The piece [i, i+1] holding d; before the start and past the end the first or last piece goes on.
  size_t i;
  if (d <= 0) {
    i = 0;
  } else if (d >= length_) {
    i = points_.size() - 2;
  } else {
    // upper_bound finds the first distance beyond d, and the piece starts one before it: with
    // distances 0, 3, 7 and d = 5 it finds index 2, so i is 1.
    i = static_cast<size_t>(std::upper_bound(distance_.begin(), distance_.end(), d) - distance_.begin()) - 1;
  }
  float piece = distance_[i + 1] - distance_[i];
  float t = piece > 0 ? (d - distance_[i]) / piece : 0;
  return Vec3::Lerp(points_[i], points_[i + 1], t);
}

}  // namespace engine
