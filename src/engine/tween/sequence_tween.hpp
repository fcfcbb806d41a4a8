#pragma once
// A timeline of tweens and callbacks. The sequence owns the tweens put into it: they are driven by its
// playhead (not by the manager), start (read their start values) when the playhead reaches them, and
// are killed with it. Its ease is Linear unless set. Items are added before it starts playing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.hpp"

namespace engine {

class SequenceTween : public Tween {
 public:
  SequenceTween();

  // False (and a warning) when the tween cannot join: empty, killed, started, already in a sequence.
  bool Append(const std::shared_ptr<Tween>& tween);
  bool Join(const std::shared_ptr<Tween>& tween);  // at the start of the last appended or inserted one
  bool Insert(float time, const std::shared_ptr<Tween>& tween);
  bool Prepend(const std::shared_ptr<Tween>& tween);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void AppendCallback(std::function<void()> callback);
  void InsertCallback(float time, std::function<void()> callback);
  size_t itemCount() const { return items_.size(); }

 protected:
  bool Startup() override { return true; }
  void Render(float progress, long long loop, bool jump) override;
  void ReleaseValues() override;
  void OnKilled(bool silently) override;

 private:
  struct Item {
    double start = 0;
    std::shared_ptr<Tween> tween;
    std::function<void()> callback;
  };
  bool CanBuild(const char* what) const;
  bool Accept(const std::shared_ptr<Tween>& tween, const char* what);
  void Place(double start, std::shared_ptr<Tween> tween);
  void Shift(double seconds);

  std::vector<Item> items_;
  double lastStart_ = 0;
  double playhead_ = -1;  // the last rendered time of the timeline; -1 before the first
};

}  // namespace engine
