/*
 * Synthesises single notes, sample by sample. Each voice sizes a silent buffer with Length, adds
 * its sound, and calls Ends last so the fades cover everything mixed in. Pluck, Bell and Clink sum
 * decaying sine partials, while Buzz filters two pulse waves. No state survives a call, and noise
 * seeds come from the arguments, so equal arguments give equal samples. Summed partials can go
 * beyond -1..1; callers level the finished mix.
 */
#include "instruments.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "wav_file.hpp"

namespace synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Rounds down to whole samples: 0.012 s at 44.1 kHz is 529. The guard matters because a negative
// double must not be cast to an unsigned size.
size_t Length(double seconds) {
  return seconds <= 0 ? 0 : static_cast<size_t>(seconds * kSampleRate);
}

// A fixed-seed noise source in -1..1.
class Noise {
 public:
  // The shifts and xors in Next would turn a zero state into zero forever, so a zero seed becomes
  // 1.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing the 32-bit state by 2^31 gives 0..2, and the subtraction centres it: a state of
    // 2147483648 yields 0.
    return static_cast<float>(state_) / 2147483648.f - 1.f;
  }

 private:
  uint32_t state_;
};

// A fade-in over the first samples and a fade-out over the last ones, so no note clicks.
void Ends(std::vector<float>& s, double attackSeconds, double releaseSeconds) {
  // Both fades are capped at the note's length; in a very short note they overlap and multiply. A
  // fade of zero samples skips its loop, so nothing is divided by zero.
  const size_t attack = std::min(s.size(), Length(attackSeconds));
  const size_t release = std::min(s.size(), Length(releaseSeconds));
  for (size_t i = 0; i < attack; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(attack);
  for (size_t i = 0; i < release; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(release);
}

}  // namespace

double NoteFrequency(int midiNote) {
  // Twelve semitones double the frequency, so note 81 gives 880 Hz. The 12.0 keeps the division
  // from truncating.
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// Adds up to ten harmonics, each with its own loudness and decay, then a short noise burst at the
// front.
std::vector<float> Pluck(double frequency, double seconds, float brightness) {
  std::vector<float> out(Length(seconds), 0.f);
  const int harmonics = 10;
  // Plucked a fifth of the way along the string: the harmonics at multiples of 5 are missing.
  const double pluckPoint = 0.2;
  Noise noise(static_cast<uint32_t>(frequency * 1000));
  for (int k = 1; k <= harmonics; ++k) {
    // At the tenth harmonic the factor is 1.04, so it sounds at 10.4 times the base frequency.
    const double f = frequency * k * (1 + 0.0004 * k * k);  // a real string is slightly stiff
    // Partials above half the sample rate would fold back as false tones. As f grows with k, all
    // later ones would be too high as well.
    if (f > kSampleRate * 0.45) break;
    const double amplitude =
        std::fabs(std::sin(std::numbers::pi * k * pluckPoint)) / std::pow(k, 1.6 - brightness);
    // The decay rate per second: at 440 Hz and brightness 0.5 the first harmonic has 3.3, and each
    // higher one adds 0.98.
    const double decay = 2.2 + 1.4 * (k - 1) * (1.2 - brightness) + frequency / 400.0;
    // A rotating phasor and a per-sample decay factor: no sin or exp per sample.
    const double w = kTwoPi * f / kSampleRate;
    const double cw = std::cos(w), sw = std::sin(w), fall = std::exp(-decay / kSampleRate);
    // The phasor starts at an angle of 0.3 * k, so the harmonics do not all begin in step.
    double re = std::cos(0.3 * k) * amplitude, im = std::sin(0.3 * k) * amplitude;
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] += static_cast<float>(im);
      // The new real part waits in nre because the next line still needs the old re.
      const double nre = (re * cw - im * sw) * fall;
      im = (re * sw + im * cw) * fall;
      re = nre;
    }
  }
  // The finger's scrape: a few milliseconds of fading noise, smoothed.
  const size_t scrape = std::min(out.size(), Length(0.012));
  float smooth = 0;
  for (size_t i = 0; i < scrape; ++i) {
    smooth = 0.6f * smooth + 0.4f * noise.Next();
    out[i] += 0.25f * smooth * (1.f - static_cast<float>(i) / static_cast<float>(scrape));
  }
  Ends(out, 0.002, 0.03);
  return out;
}

std::vector<float> Bell(double frequency, double seconds) {
  std::vector<float> out(Length(seconds), 0.f);
  struct Partial {
    double ratio, amplitude, decay;
  };
  const Partial partials[] = {
      {1.0, 1.0, 3.2}, {2.01, 0.55, 5.0}, {3.02, 0.3, 7.5}, {4.17, 0.18, 10.0}, {5.43, 0.1, 14.0}};
  for (const Partial& p : partials) {
    const double f = frequency * p.ratio;
    if (f > kSampleRate * 0.45) continue;
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      out[i] += static_cast<float>(p.amplitude * std::exp(-p.decay * t) * std::sin(kTwoPi * f * t));
    }
  }
  Ends(out, 0.003, 0.04);
  return out;
}

std::vector<float> Buzz(double frequency, double seconds) {
  std::vector<float> out(Length(seconds), 0.f);
  double phaseA = 0, phaseB = 0;
  float low = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Pitch falls by 12 percent over the note, so 98 Hz ends near 86 Hz.
    const double sag = 1.0 - 0.12 * t / std::max(seconds, 1e-3);
    // The phase is summed step by step because the frequency changes; multiplying it by t would
    // bend the pitch further than sag asks.
    phaseA += frequency * sag / kSampleRate;
    phaseB += frequency * 1.035 * sag / kSampleRate;
    phaseA -= std::floor(phaseA);
    phaseB -= std::floor(phaseB);
    // High for 30 percent of a cycle at 1 and low for the rest at -0.43, each wave averages about
    // zero, so the buzz carries almost no constant offset.
    const float pulse = (phaseA < 0.3 ? 1.f : -0.43f) + (phaseB < 0.3 ? 1.f : -0.43f);
    low += 0.18f * (pulse - low);  // a one-pole low-pass takes the edge off
    out[i] = 0.5f * low;
  }
  Ends(out, 0.006, 0.08);
  return out;
}

std::vector<float> Clink(double seconds, double pitch) {
  std::vector<float> out(Length(seconds), 0.f);
  struct Partial {
    double frequency, amplitude, decay;
  };
  const Partial partials[] = {
      {2390, 1.0, 9.0}, {3710, 0.7, 12.0}, {5180, 0.45, 16.0}, {6930, 0.3, 22.0}, {8460, 0.18, 28.0}};
  for (const Partial& p : partials) {
    const double f = p.frequency * pitch;
    if (f > kSampleRate * 0.45) continue;
    for (size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      // The decay value doubles as a starting phase, which sets the partials apart from one
      // another.
      out[i] += static_cast<float>(p.amplitude * std::exp(-p.decay * t) * std::sin(kTwoPi * f * t + p.decay));
    }
  }
  // The strike itself: a click of bright noise.
  Noise noise(static_cast<uint32_t>(pitch * 7919));
  // About 4 ms, or 176 samples, fading in a straight line to nothing.
  const size_t strike = std::min(out.size(), Length(0.004));
  for (size_t i = 0; i < strike; ++i)
    out[i] += 0.4f * noise.Next() * (1.f - static_cast<float>(i) / static_cast<float>(strike));
  // The fade-in takes just 22 samples here, so most of the strike's noise is left intact.
  Ends(out, 0.0005, 0.03);
  return out;
}

}  // namespace synth
