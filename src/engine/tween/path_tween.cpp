/*
 * Moves a position along a path that Startup builds from the value read at that moment and Render
 * then evaluates for each progress.
 */
#include "engine/tween/path_tween.hpp"

#include "engine/core/log.hpp"

namespace engine {

PathTween::PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, PathType type, float duration)
    : Tween(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      type_(type) {}

bool PathTween::Startup() {
  if (!getter_ || !setter_) {
    Log::Error("path tween: needs a getter and a setter; killed");
    return false;
  }
  if (waypoints_.empty()) Log::Warning("path tween: no waypoints; the position stays");
  Vec3 start = getter_();
  std::vector<Vec3> points{start};
  // Offsets count from the start, not from the previous waypoint: start x 1 with offsets 2 and 5
  // gives 3 and 6.
  for (const Vec3& p : waypoints_) points.push_back(relative_ ? start + p : p);
  path_ = TweenPath(std::move(points), type_);
  return true;
}

void PathTween::Render(float progress, long long loop, bool) {
  Vec3 p = path_.Evaluate(progress);
  // Pass 2 of a path from x 0 to x 3 is shifted by 6, to go on where pass 1 ended.
  if (loopType_ == LoopType::Incremental && loop > 0 && !path_.empty())
    p = p + (path_.waypoints().back() - path_.waypoints().front()) * static_cast<float>(loop);
  setter_(p);
}

void PathTween::ReleaseValues() {
  getter_ = nullptr;
  setter_ = nullptr;
}

}  // namespace engine
