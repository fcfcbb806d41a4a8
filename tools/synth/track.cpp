/*
 * Builds a sound in one float buffer: Mix adds notes and lengthens it as needed, Echo lengthens it
 * further, and FoldLoop or Trim then sets the final length. Times in seconds become sample counts
 * through ToSamples, so they all round alike. Echo has to run before FoldLoop for its tail to be
 * folded in, and Normalize belongs last because the other steps can change the peak.
 */
#include "track.hpp"

#include <algorithm>
#include <cmath>

#include "wav_file.hpp"

namespace synth {
namespace {
// Zero and negative times give 0; 0.01 s gives 441.
size_t ToSamples(double seconds) {
  return seconds <= 0 ? 0 : static_cast<size_t>(std::llround(seconds * kSampleRate));
}
}  // namespace

Track::Track(double seconds) : samples_(ToSamples(seconds), 0.f) {}

double Track::seconds() const {
  return static_cast<double>(samples_.size()) / kSampleRate;
}

void Track::Mix(const std::vector<float>& sound, double atSeconds, float gain) {
  const size_t start = ToSamples(atSeconds);
  if (samples_.size() < start + sound.size()) samples_.resize(start + sound.size(), 0.f);
  for (size_t i = 0; i < sound.size(); ++i) samples_[start + i] += sound[i] * gain;
}

void Track::Echo(double delaySeconds, float feedback, float wet) {
  const size_t delay = ToSamples(delaySeconds);
  if (delay == 0) return;
  // Let the repeats ring out until they are below -60 dB.
  const int repeats = feedback > 0 ? static_cast<int>(std::ceil(std::log(0.001) / std::log(feedback))) : 1;
  const size_t dry = samples_.size();
  // Room for the tail: feedback 0.5 gives ceil(9.97) = 10 repeats, so ten delays are added.
  std::vector<float> wetSignal(dry + delay * static_cast<size_t>(std::max(repeats, 1)), 0.f);
  for (size_t i = delay; i < wetSignal.size(); ++i) {
    const float in = i - delay < dry ? samples_[i - delay] : 0.f;
    // Reads its own earlier output, so the loop must run forwards.
    wetSignal[i] = in + feedback * wetSignal[i - delay];
  }
  samples_.resize(wetSignal.size(), 0.f);
  for (size_t i = 0; i < samples_.size(); ++i) samples_[i] += wet * wetSignal[i];
}

void Track::FoldLoop(double seconds) {
  const size_t length = ToSamples(seconds);
  if (length == 0) return;
  if (samples_.size() < length) samples_.resize(length, 0.f);
  // The modulo wraps a tail longer than the loop round more than once.
  for (size_t i = length; i < samples_.size(); ++i) samples_[i % length] += samples_[i];
  samples_.resize(length);
}

void Track::Trim(double seconds, double fadeSeconds) {
  samples_.resize(ToSamples(seconds), 0.f);
  const size_t fade = std::min(ToSamples(fadeSeconds), samples_.size());
  // Counts back from the end, so the last sample becomes exactly 0.
  for (size_t i = 0; i < fade; ++i)
    samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
}

void Track::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  if (loudest <= 0) return;
  const float gain = peak / loudest;
  for (float& s : samples_) s *= gain;
}

}  // namespace synth
