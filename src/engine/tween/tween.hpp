#pragma once
// A tween: a change of some value over time, driven by the TweenManager (or by the sequence that owns
// it). Its timeline is: delay, then `loops` passes of `duration` seconds. The value it starts from is
// read when the tween starts playing (after its delay), so two tweens queued one after the other on the
// same property chain naturally.
//
// Callbacks: OnStart once when it starts playing, OnUpdate after every change, OnStepComplete at the end
// of every pass, OnComplete once the final value is set, OnKill when it goes away. A callback may kill,
// restart or create tweens. A tween whose target (or link) has died is dropped without any callback.
//
// Game code does not use this class directly: the DO* shortcuts return a TweenHandle.
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/ease.hpp"
#include "engine/tween/tween_target.hpp"

namespace engine {

enum class LoopType {
  Restart,      // every pass starts again from the start value
  Yoyo,         // passes alternate forwards and backwards
  Incremental,  // every pass continues from where the last one ended
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // Two moments closer than this count as the same (float frame steps never add up exactly).
  static constexpr double kTimeEpsilon = 1e-5;

  explicit Tween(float duration);
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings.
  void SetDelay(float seconds);
  void SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot, float period = Easing::kDefaultPeriod);
  void SetEase(std::function<float(float)> curve);
  void SetLoops(int loops, LoopType type);  // -1 loops forever
  void SetRelative(bool relative) { relative_ = relative; }
  void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  void SetId(std::string id) { id_ = std::move(id); }
  void SetTarget(TweenTarget target) { target_ = std::move(target); }
  // Ties the tween to one more object's life (a component whose callbacks it runs, say).
  void SetLink(TweenTarget link) { link_ = std::move(link); }
  // Turns a value tween into one that comes from its end value to the current one.
  virtual void From(bool relative);

  void OnStart(std::function<void()> cb) { onStart_ = std::move(cb); }
  void OnUpdate(std::function<void()> cb) { onUpdate_ = std::move(cb); }
  void OnStepComplete(std::function<void()> cb) { onStepComplete_ = std::move(cb); }
  void OnComplete(std::function<void()> cb) { onComplete_ = std::move(cb); }
  void OnKill(std::function<void()> cb) { onKill_ = std::move(cb); }

  // Control (ignored for a tween owned by a sequence: control the sequence).
  void Kill(bool complete = false);
  void Complete();                        // no effect with infinite loops
  void Rewind(bool includeDelay = true);  // back to the start, paused
  void Restart(bool includeDelay = true);
  void Pause();
  void Play();
  void TogglePause();
  // Jumps to a time of the timeline (loops included, delay excluded).
  void Goto(float position, bool andPlay = false);

  // Drives a top-level tween by one frame.
  void Update(float deltaTime, float unscaledDeltaTime);

  // State.
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
  bool IsPaused() const { return paused_; }
  bool IsComplete() const { return complete_; }
  bool HasStarted() const { return started_; }
  bool IsNested() const { return nested_; }
  bool IsUnscaled() const { return unscaled_; }
  float Delay() const { return delay_; }
  float Elapsed(bool includeLoops = true) const;
  // Infinity with infinite loops.
  float Duration(bool includeLoops = true) const;
  int Loops() const { return loops_; }
  int CompletedLoops() const;
  const std::string& id() const { return id_; }
  const TweenTarget& target() const { return target_; }
  const TweenTarget& link() const { return link_; }
  bool TargetAlive() const { return target_.alive() && link_.alive(); }

 protected:
  friend class SequenceTween;
  friend class TweenManager;

  // Reads the start values; false cancels the tween.
  virtual bool Startup() = 0;
  // Sets the value for an eased progress of the pass `loop`; `jump` for moves that skip time backwards.
  virtual void Render(float progress, long long loop, bool jump) = 0;
  virtual float LoopDuration() const { return duration_; }
  // Lets go of getters, setters and nested tweens once the tween is gone (breaks reference cycles).
  virtual void ReleaseValues() {}
  virtual void OnKilled(bool silently) { (void)silently; }

  // Kills without callbacks (its target is gone, or everything is being cleared).
  void Drop();
  // Kill + drop every callback and value: the manager does it once a killed tween leaves its list.
  void Release();
  double FullDuration() const;
  // The eased progress of a position of the timeline, and its pass.
  long long LoopAt(double position, double* within) const;
  float ProgressAt(long long loop, double within) const;
  bool EnsureStarted();
  // Moves to a full position, rendering and running callbacks. Returns false when a callback moved,
  // killed or restarted the tween meanwhile.
  bool GotoPosition(double position, bool jump);
  // A tween owned by a sequence goes to a time of its own timeline (its delay included).
  void SeekNested(double localTime, bool backward);
  void AfterMove();

  float duration_ = 0;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  float overshoot_ = Easing::kDefaultOvershoot;
  float period_ = Easing::kDefaultPeriod;
  std::function<float(float)> curve_;
  bool relative_ = false;
  bool unscaled_ = false;
  bool autoKill_ = true;
  float timeScale_ = 1;
  std::string id_;
  TweenTarget target_, link_;

  std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

  double position_ = 0;  // loops included, delay excluded
  double elapsedDelay_ = 0;
  unsigned moves_ = 0;  // counts position changes so callers notice a callback's jump
  bool delayDone_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool nested_ = false;
  Tween* parent_ = nullptr;  // the owning sequence (only read while building it)
};

}  // namespace engine
