#pragma once
// Plays every top-level tween once per frame, after Update and the tasks (an engine system:
// Engine::Current()->System<TweenManager>()). A tween created before the tween phase of a frame gets
// that frame's time; one created during the phase (in a callback) starts with the next frame. Killed
// tweens leave the list in the next phase, so callbacks may kill, clear or create tweens freely.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_target.hpp"

namespace engine {

class TweenManager : public EngineSystem {
 public:
  TweenManager() = default;
  ~TweenManager() override;

  // The current engine's manager; null (and one error) when there is no engine: the shortcuts then
  // give empty handles.
  static TweenManager* Current();

  void Tick(float deltaTime, float unscaledDeltaTime) override;
  bool Busy() const override { return PlayingCount() > 0; }

  // Starts playing a new tween (the shortcuts call it).
  void Add(std::shared_ptr<Tween> tween);

  // By target (a node, a component, a life token), by id, or all; each returns how many it touched.
  int Kill(const TweenTarget& target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(const TweenTarget& target);
  int Pause(const TweenTarget& target);
  int Play(const TweenTarget& target);
  // A playing (not paused, not complete) tween on that target.
  bool IsTweening(const TweenTarget& target) const;

  // Top-level tweens that are alive / alive and playing (a sequence counts once).
  size_t ActiveCount() const;
  size_t PlayingCount() const;
  // Drops every tween without running callbacks (tests, scene changes).
  void Clear();

  // Scales the time of every tween (on top of the engine's time scale for scaled ones).
  float timeScale = 1;

 private:
  template <class F>
  int ForEach(const TweenTarget* target, std::string_view id, F&& f);
  void Sweep();

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> added_;  // waiting for the next tween phase
};

}  // namespace engine
