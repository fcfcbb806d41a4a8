#pragma once
// Moves a position through waypoints. The path starts where the position is when the tween starts;
// relative waypoints are offsets from there.
#include <functional>
#include <vector>

#include "engine/tween/tween.hpp"
#include "engine/tween/tween_path.hpp"

namespace engine {

class PathTween : public Tween {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(Vec3)>;

  PathTween(Getter getter, Setter setter, std::vector<Vec3> waypoints, PathType type, float duration);
  const TweenPath& path() const { return path_; }

 protected:
  bool Startup() override;
  void Render(float progress, long long loop, bool jump) override;
  void ReleaseValues() override;

 private:
  Getter getter_;
  Setter setter_;
  std::vector<Vec3> waypoints_;
  PathType type_;
  TweenPath path_;
};

}  // namespace engine
