/*
 * Builds a timeline of tweens and callbacks and plays it by moving a playhead over them. The
 * building calls pass CanBuild or Accept before they change items_, and duration_ doubles as the
 * point where the next Append goes. Once playing, Render turns progress into a time, seeks the
 * nested tweens to it and runs the callbacks it passes. Killing and releasing are handed down to
 * the nested tweens.
 */
#include "engine/tween/sequence_tween.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

SequenceTween::SequenceTween() : Tween(0) {
  ease_ = Ease::Linear;
}

bool SequenceTween::CanBuild(const char* what) const {
  if (started_ || killed_) {
    Log::Warning(fmt::format("sequence: {} after the sequence started or was killed; ignored", what));
    return false;
  }
  return true;
}

bool SequenceTween::Accept(const std::shared_ptr<Tween>& tween, const char* what) {
  if (!CanBuild(what)) return false;
  if (!tween) {
    Log::Warning(fmt::format("sequence: {} of an empty tween; ignored", what));
    return false;
  }
  if (tween->killed_ || tween->started_ || tween->nested_) {
    Log::Warning(
        fmt::format("sequence: {} of a tween that is killed, playing or in another sequence; ignored", what));
    return false;
  }
  // Walks up the owners, so neither this sequence nor one that contains it gets in, which would
  // make a cycle.
  for (const Tween* t = this; t; t = t->parent_)
    if (t == tween.get()) {
      Log::Warning(fmt::format("sequence: {} of a sequence into itself; ignored", what));
      return false;
    }
  // Endless loops would give an infinite FullDuration, and nothing could follow it.
  if (tween->loops_ < 0) {
    Log::Warning("sequence: a tween inside a sequence cannot loop forever; it plays once");
    tween->loops_ = 1;
  }
  return true;
}

void SequenceTween::Place(double start, std::shared_ptr<Tween> tween) {
  tween->nested_ = true;
  tween->parent_ = this;
  // Pause and Play skip nested tweens, so a pause left on here could not be lifted.
  tween->paused_ = false;
  // FullDuration leaves the delay out: start 1, delay 0.5 and two passes of 1 end at 3.5.
  double end = start + tween->delay_ + tween->FullDuration();
  items_.push_back({start, std::move(tween), nullptr});
  duration_ = static_cast<float>(std::max<double>(duration_, end));
}

bool SequenceTween::Append(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween, "Append")) return false;
  lastStart_ = duration_;
  Place(duration_, tween);
  return true;
}

bool SequenceTween::Join(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween, "Join")) return false;
  Place(lastStart_, tween);
  return true;
}

bool SequenceTween::Insert(float time, const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween, "Insert")) return false;
  lastStart_ = std::max(0.f, time);
  Place(lastStart_, tween);
  return true;
}

void SequenceTween::Shift(double seconds) {
  for (auto& item : items_) item.start += seconds;
  duration_ = static_cast<float>(duration_ + seconds);
}

bool SequenceTween::Prepend(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween, "Prepend")) return false;
  // Makes room first: for a tween of 0.5, an item at 1 moves to 1.5 and the new one takes 0.
  Shift(tween->delay_ + tween->FullDuration());
  lastStart_ = 0;
  Place(0, tween);
  // Prepended items play first.
  std::rotate(items_.rbegin(), items_.rbegin() + 1, items_.rend());
  return true;
}

void SequenceTween::AppendInterval(float seconds) {
  if (!CanBuild("AppendInterval") || !(seconds > 0)) return;
  duration_ += seconds;
}

void SequenceTween::PrependInterval(float seconds) {
  if (!CanBuild("PrependInterval") || !(seconds > 0)) return;
  Shift(seconds);
}

void SequenceTween::AppendCallback(std::function<void()> callback) {
  if (!CanBuild("AppendCallback") || !callback) return;
  items_.push_back({duration_, nullptr, std::move(callback)});
}

void SequenceTween::InsertCallback(float time, std::function<void()> callback) {
  if (!CanBuild("InsertCallback") || !callback) return;
  time = std::max(0.f, time);
  items_.push_back({time, nullptr, std::move(callback)});
  duration_ = std::max(duration_, time);
}

void SequenceTween::Render(float progress, long long, bool jump) {
  const double time = duration_ > 0 ? static_cast<double>(progress) * duration_ : 0;
  const unsigned id = moves_;
  // A callback may kill or seek this sequence; going on would then overwrite the playhead of the
  // newer move.
  auto moved = [&] { return killed_ || moves_ != id; };
  const double from = playhead_;
  if (!jump && time >= from) {
    // Forwards: items in the order they were added; callbacks in (from, time].
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      // The list is not sorted by time, so a later entry may still be due.
      if (item.start > time) continue;
      if (item.callback) {
        // Moving from 0.4 to 0.5 runs a callback at 0.5, and the next step from 0.5 does not
        // repeat it. The initial playhead of -1 lets one at 0 run.
        if (item.start > from) {
          item.callback();
          if (moved()) return;
        }
      } else {
        item.tween->SeekNested(time - item.start, false);
        if (moved()) return;
      }
    }
    playhead_ = time;
    return;
  }
  // Backwards: the reverse order, so the earliest tween of a property sets it last. A jump (a rewind,
  // a restarting loop) runs no callbacks; playing backwards (yoyo) runs those it passes.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.callback) {
      // The from side is open, as the forward pass already ran a callback at the turning point.
      if (!jump && item.start >= time && item.start < from) {
        item.callback();
        if (moved()) return;
      }
    } else if (item.tween->started_) {
      // Before the item's start the time is negative; SeekNested clamps it, which takes the tween
      // back to its own start.
      item.tween->SeekNested(time - item.start, true);
      if (moved()) return;
    }
  }
  // After a jump back to the start, callbacks at time 0 run again on the next pass.
  playhead_ = jump && time <= 0 ? -1 : time;
}

void SequenceTween::OnKilled(bool silently) {
  for (auto& item : items_) {
    if (!item.tween) continue;
    if (silently)
      item.tween->Drop();
    else
      item.tween->Kill(false);
  }
}

void SequenceTween::ReleaseValues() {
  // The manager takes nested tweens off its list without releasing them, so it is done here.
  for (auto& item : items_)
    if (item.tween) item.tween->Release();
  items_.clear();
}

}  // namespace engine
