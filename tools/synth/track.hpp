#pragma once
// A mono buffer that notes are mixed into at given times, with the finishing steps every sound goes
// through: an echo, folding the tail of a loop back onto its start, and scaling to a peak.
#include <cstddef>
#include <vector>

namespace synth {

class Track {
 public:
  // `seconds` long at the tool's sample rate; mixing past the end grows the buffer.
  explicit Track(double seconds);

  // Adds `sound` starting at `atSeconds`, times `gain`.
  void Mix(const std::vector<float>& sound, double atSeconds, float gain = 1.f);
  // A feedback echo: each repeat `delaySeconds` later and `feedback` times as loud, mixed in at `wet`.
  void Echo(double delaySeconds, float feedback, float wet);
  // Keeps the first `seconds` and adds whatever rang on after them to the start, so that the piece
  // loops without a seam.
  void FoldLoop(double seconds);
  // Cuts to `seconds` with a short fade at the end (one-shot sounds end in silence).
  void Trim(double seconds, double fadeSeconds = 0.01);
  // Scales so that the loudest sample is `peak`; a silent track stays silent.
  void Normalize(float peak);

  const std::vector<float>& samples() const { return samples_; }
  double seconds() const;

 private:
  std::vector<float> samples_;
};

}  // namespace synth
