/*
 * Runs the clock of a tween: delay, passes, easing, callbacks and the end of its life. Update,
 * Complete and Goto first call EnsureStarted, which reads the start values once, then
 * GotoPosition, which renders and runs callbacks, then AfterMove, which may kill. Callbacks can
 * re-enter these methods, so GotoPosition watches moves_ and killed_, and its false result tells
 * the caller to stop. A nested tween is moved through SeekNested instead.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"

namespace engine {

Tween::Tween(float duration) {
  if (!(duration >= 0)) {  // negative or NaN
    Log::Warning(fmt::format("tween: duration {} is not a time; using 0", duration));
    duration = 0;
  }
  duration_ = duration;
}

Tween::~Tween() = default;

void Tween::SetDelay(float seconds) {
  if (!(seconds >= 0)) seconds = 0;
  delay_ = seconds;
  if (!started_) {
    elapsedDelay_ = 0;
    delayDone_ = delay_ <= 0;
  }
}

void Tween::SetEase(Ease ease, float overshoot, float period) {
  ease_ = ease;
  overshoot_ = overshoot;
  period_ = period;
  // ProgressAt prefers a curve, so an old one would hide the new ease.
  curve_ = nullptr;
}

void Tween::SetEase(std::function<float(float)> curve) {
  curve_ = std::move(curve);
}

void Tween::SetLoops(int loops, LoopType type) {
  if (loops == 0 || loops < -1) {
    Log::Warning(fmt::format("tween: {} loops makes no sense; playing once", loops));
    loops = 1;
  }
  loops_ = loops;
  loopType_ = type;
}

void Tween::From(bool) {
  Log::Warning("tween: From only applies to value tweens; ignored");
}

// --- timeline ------------------------------------------------------------------------------------------

double Tween::FullDuration() const {
  double d = LoopDuration();
  // Tested before the loops, so a tween of no length has a finite end even with endless loops.
  if (d <= 0) return 0;
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return d * loops_;
}

long long Tween::LoopAt(double position, double* within) const {
  double d = LoopDuration();
  if (d <= 0) {
    *within = 1;
    return loops_ > 0 ? loops_ - 1 : 0;
  }
  double r = position / d;
  double nearest = std::round(r);
  // Snaps to a pass boundary missed through rounding: 0.999999 with passes of 0.5 counts as 1.
  if (std::fabs(r - nearest) * d < kTimeEpsilon) r = nearest;
  auto k = static_cast<long long>(std::floor(r));
  // The end belongs to the last pass: 2 passes of 0.5 at 1.0 give r 2, so k is 1 and within is 1.
  if (loops_ > 0 && k >= loops_) k = loops_ - 1;
  if (k < 0) k = 0;
  *within = std::clamp(r - static_cast<double>(k), 0.0, 1.0);
  return k;
}

float Tween::ProgressAt(long long loop, double within) const {
  auto u = static_cast<float>(within);
  // Flipped before easing, so the way back retraces the same curve: 0.25 into pass 1 evaluates at
  // 0.75.
  if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) u = 1 - u;
  if (curve_) return curve_(u);
  return Easing::Evaluate(ease_, u, overshoot_, period_);
}

bool Tween::EnsureStarted() {
  if (started_) return !killed_;
  if (killed_) return false;
  if (!TargetAlive()) {
    Drop();
    return false;
  }
  if (!Startup()) {
    Drop();
    return false;
  }
  // Set before OnStart, so a callback that calls Goto or Complete does not start the tween again.
  started_ = true;
  if (onStart_) onStart_();
  return !killed_;
}

bool Tween::GotoPosition(double target, bool jump) {
  const double total = FullDuration();
  if (target < 0) target = 0;
  if (target >= total - kTimeEpsilon) target = total;
  const double previous = position_;
  position_ = target;
  const unsigned id = ++moves_;
  auto moved = [&] { return killed_ || moves_ != id; };

  double withinPrev = 0, within = 0;
  const long long loopPrev = LoopAt(previous, &withinPrev);
  const long long loop = LoopAt(target, &within);
  if (!jump && target >= previous) {
    // Finishes each pass crossed, however long the frame: from 0.5 to 2.25 with three passes of 1,
    // passes 0 and 1 end here and pass 2 is then shown at 0.25.
    for (long long k = loopPrev; k < loop; ++k) {
      Render(ProgressAt(k, 1), k, false);
      if (moved()) return false;
      if (onStepComplete_) onStepComplete_();
      if (moved()) return false;
      if (loopType_ != LoopType::Yoyo) {
        // Sent as a jump, so a sequence runs no callbacks on its way back to the start. Yoyo turns
        // round where it is.
        Render(ProgressAt(k + 1, 0), k + 1, true);
        if (moved()) return false;
      }
    }
    Render(ProgressAt(loop, within), loop, false);
  } else {
    Render(ProgressAt(loop, within), loop, true);
  }
  if (moved()) return false;
  if (onUpdate_) onUpdate_();
  if (moved()) return false;

  const bool atEnd = target >= total;
  // LoopAt stays within the last pass, so the loop above leaves the final step callback to this
  // branch.
  if (atEnd && !complete_) {
    complete_ = true;
    if (onStepComplete_) onStepComplete_();
    if (moved()) return false;
    if (onComplete_) onComplete_();
    if (moved()) return false;
  } else if (!atEnd) {
    complete_ = false;
  }
  return true;
}

void Tween::SeekNested(double localTime, bool backward) {
  if (killed_ || !TargetAlive()) return;
  double pos = localTime - delay_;
  bool fresh = false;
  if (!started_) {
    if (pos < 0) return;
    if (!EnsureStarted()) return;
    fresh = true;
  }
  pos = std::clamp(pos, 0.0, FullDuration());
  // A tween started exactly at 0 already has that position but has rendered nothing, so it must
  // not be skipped.
  if (!fresh && std::fabs(pos - position_) < 1e-12) return;
  // AfterMove is left out: a finished nested tween stays alive for the next pass of its sequence.
  GotoPosition(pos, backward);
}

void Tween::AfterMove() {
  if (!killed_ && complete_ && autoKill_) Kill(false);
}

// --- playing ---------------------------------------------------------------------------------------------

void Tween::Update(float deltaTime, float unscaledDeltaTime) {
  if (killed_ || paused_ || complete_ || nested_) return;
  if (!TargetAlive()) {
    Drop();
    return;
  }
  double dt = static_cast<double>(unscaled_ ? unscaledDeltaTime : deltaTime) * timeScale_;
  if (!(dt > 0)) dt = 0;
  if (!delayDone_) {
    elapsedDelay_ += dt;
    if (elapsedDelay_ + kTimeEpsilon < delay_) return;
    // Time beyond the delay is played: delay 0.1, waited 0.09 and a frame of 0.03 leave 0.02.
    dt = std::max(0.0, elapsedDelay_ - delay_);
    elapsedDelay_ = delay_;
    delayDone_ = true;
  }
  if (!EnsureStarted()) return;
  if (!GotoPosition(position_ + dt, false)) return;
  AfterMove();
}

void Tween::Drop() {
  if (killed_) return;
  killed_ = true;
  OnKilled(true);
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !complete_ && loops_ >= 0) {
    Complete();
    if (killed_) return;
  }
  killed_ = true;
  OnKilled(false);
  if (onKill_ && TargetAlive()) onKill_();
}

void Tween::Release() {
  Drop();
  onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
  curve_ = nullptr;
  ReleaseValues();
}

void Tween::Complete() {
  if (killed_ || nested_) return;
  if (loops_ < 0) return;
  delayDone_ = true;
  if (!EnsureStarted()) return;
  if (!complete_ && !GotoPosition(FullDuration(), false)) return;
  AfterMove();
}

void Tween::Rewind(bool includeDelay) {
  if (killed_ || nested_) return;
  paused_ = true;
  if (includeDelay) {
    elapsedDelay_ = 0;
    delayDone_ = delay_ <= 0;
  }
  // started_ stays set, so the next play reuses the start values already read. A tween of no
  // length is left out because its position 0 is also its end.
  if (started_ && FullDuration() > 0 && !GotoPosition(0, true)) return;
  position_ = 0;
  complete_ = false;
}

void Tween::Restart(bool includeDelay) {
  if (killed_ || nested_) return;
  Rewind(includeDelay);
  paused_ = false;
}

void Tween::Pause() {
  if (!killed_ && !nested_) paused_ = true;
}

void Tween::Play() {
  if (!killed_ && !nested_) paused_ = false;
}

void Tween::TogglePause() {
  if (!killed_ && !nested_) paused_ = !paused_;
}

void Tween::Goto(float position, bool andPlay) {
  if (killed_ || nested_) return;
  delayDone_ = true;
  elapsedDelay_ = delay_;
  if (!EnsureStarted()) return;
  // Set before the move, so a Pause or Play from a callback is not overwritten.
  paused_ = !andPlay;
  if (!GotoPosition(position, position < position_)) return;
  AfterMove();
}

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return static_cast<float>(position_);
  double within = 0;
  LoopAt(position_, &within);
  return static_cast<float>(within * LoopDuration());
}

float Tween::Duration(bool includeLoops) const {
  return includeLoops ? static_cast<float>(FullDuration()) : LoopDuration();
}

int Tween::CompletedLoops() const {
  // LoopAt gives the index of the last pass at the end, so 2 finished loops would count as 1.
  if (complete_) return loops_;
  double within = 0;
  return static_cast<int>(LoopAt(position_, &within));
}

}  // namespace engine
