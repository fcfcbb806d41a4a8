#include "sound_set.hpp"

#include <array>
#include <cstdint>
#include <random>

#include "instruments.hpp"
#include "track.hpp"

namespace synth {
namespace {

constexpr double kChimeSeconds = 0.7;
constexpr double kBuzzSeconds = 0.35;
constexpr double kFinishSeconds = 1.6;
constexpr double kClinkSeconds = 0.45;

// The music: 24 bars of four beats at 80 beats a minute.
constexpr double kBeat = 0.75;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 24;
constexpr double kMusicSeconds = kBeat * kBeatsPerBar * kBars;  // 72 s

// D major pentatonic: D E F# A B. Degree 0 is D4; degree 5 is D5.
int Degree(int degree) {
  static constexpr std::array<int, 5> kSteps{0, 2, 4, 7, 9};
  const int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
  return 62 + 12 * octave + kSteps[static_cast<size_t>(degree - 5 * octave)];
}

// The chords as pentatonic clusters: their degrees (in the D4 octave) and the bass note.
struct Chord {
  std::array<int, 3> degrees;
  int bass;  // MIDI
};
constexpr Chord kTonic{{0, 2, 3}, 38};     // D F# A over D2
constexpr Chord kSixth{{4, 5, 7}, 35};     // B D F# over B1
constexpr Chord kSecond{{1, 3, 4}, 40};    // E A B over E2
constexpr Chord kDominant{{3, 5, 6}, 33};  // A D E over A1

// A small deterministic random source (the standard distributions differ between libraries).
class Dice {
 public:
  explicit Dice(uint32_t seed) : engine_(seed) {}
  int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  float Unit() { return static_cast<float>(engine_() % 10000u) / 10000.f; }

 private:
  std::mt19937 engine_;
};

struct Note {
  double beat;  // from the phrase's start
  double beats;
  int degree;
};

// The chord tone nearest a melody degree (in any octave).
int NearestChordTone(int degree, const Chord& chord) {
  int best = degree, bestDistance = 100;
  for (int d : chord.degrees)
    for (int octave = -1; octave <= 3; ++octave) {
      const int candidate = d + 5 * octave;
      const int distance = candidate > degree ? candidate - degree : degree - candidate;
      if (distance < bestDistance) best = candidate, bestDistance = distance;
    }
  return best;
}

// A four-bar phrase over four chords: a gentle walk on the scale, each bar's last note on a chord tone.
std::vector<Note> Phrase(Dice& dice, const std::array<Chord, 4>& chords, int start, bool endOnTonic) {
  static const std::vector<std::vector<double>> kRhythms{
      {2, 1, 1}, {1, 1, 2}, {1.5, 0.5, 2}, {1, 0.5, 0.5, 2}, {3, 1}, {0.5, 0.5, 1, 2}, {2, 2}};
  static constexpr std::array<int, 9> kSteps{-2, -1, -1, -1, 0, 1, 1, 1, 2};
  std::vector<Note> notes;
  int degree = start;
  for (int bar = 0; bar < 4; ++bar) {
    const bool last = bar == 3;
    const std::vector<double> rhythm =
        last ? std::vector<double>{1, 1, 2}
             : kRhythms[static_cast<size_t>(dice.Below(static_cast<int>(kRhythms.size())))];
    double beat = bar * kBeatsPerBar;
    for (size_t i = 0; i < rhythm.size(); ++i) {
      degree += kSteps[static_cast<size_t>(dice.Below(static_cast<int>(kSteps.size())))];
      if (degree < 3) degree = 4;
      if (degree > 11) degree = 10;
      int played = degree;
      if (i + 1 == rhythm.size()) played = NearestChordTone(degree, chords[static_cast<size_t>(bar)]);
      if (last && i + 1 == rhythm.size() && endOnTonic) played = 5;
      notes.push_back({beat, rhythm[i], played});
      degree = played;
      beat += rhythm[i];
    }
  }
  return notes;
}

}  // namespace

const std::vector<SoundSpec>& SoundSet() {
  static const std::vector<SoundSpec> kSet{{"ture", kChimeSeconds},
                                           {"false", kBuzzSeconds},
                                           {"finish", kFinishSeconds},
                                           {"ReceiveGold", kClinkSeconds},
                                           {"BGM_Game", kMusicSeconds}};
  return kSet;
}

std::vector<float> Render(const std::string& name) {
  if (name == "ture") return RightChime();
  if (name == "false") return WrongBuzz();
  if (name == "finish") return FinishFlourish();
  if (name == "ReceiveGold") return CoinClink();
  if (name == "BGM_Game") return GameMusic();
  return {};
}

std::vector<float> RightChime() {
  Track track(kChimeSeconds);
  track.Mix(Bell(NoteFrequency(81), 0.7), 0.0, 0.8);   // A5
  track.Mix(Bell(NoteFrequency(88), 0.6), 0.11, 1.0);  // E6
  track.Trim(kChimeSeconds, 0.05);
  track.Normalize(0.85f);
  return track.samples();
}

std::vector<float> WrongBuzz() {
  Track track(kBuzzSeconds);
  track.Mix(Buzz(98, kBuzzSeconds), 0.0, 1.0);
  track.Trim(kBuzzSeconds, 0.03);
  track.Normalize(0.8f);
  return track.samples();
}

std::vector<float> FinishFlourish() {
  Track track(kFinishSeconds);
  // Up the scale from D5 to A6, then a ringing chord.
  const int run[] = {5, 6, 7, 8, 9, 10, 11, 12, 13};
  double at = 0;
  for (int degree : run) {
    track.Mix(Pluck(NoteFrequency(Degree(degree)), 0.6, 0.75f), at, 0.55f);
    at += 0.065;
  }
  for (int degree : {10, 12, 13, 15}) track.Mix(Bell(NoteFrequency(Degree(degree)), 1.0), at, 0.35f);
  track.Mix(Pluck(NoteFrequency(Degree(0)), 1.0, 0.4f), at, 0.5f);
  track.Echo(0.12, 0.3f, 0.25f);
  track.Trim(kFinishSeconds, 0.25);
  track.Normalize(0.85f);
  return track.samples();
}

std::vector<float> CoinClink() {
  Track track(kClinkSeconds);
  track.Mix(Clink(0.4, 1.0), 0.0, 1.0);
  track.Mix(Clink(0.35, 1.12), 0.06, 0.6);  // the coin settles with a second, higher touch
  track.Trim(kClinkSeconds, 0.03);
  track.Normalize(0.8f);
  return track.samples();
}

std::vector<float> GameMusic() {
  Dice dice(20260522u);
  const std::array<std::array<Chord, 4>, 2> progressions{
      std::array<Chord, 4>{kTonic, kSixth, kSecond, kDominant},
      std::array<Chord, 4>{kTonic, kSixth, kDominant, kTonic}};
  // Three phrases, heard as A B A C B A' over six four-bar sections.
  const std::vector<Note> a = Phrase(dice, progressions[0], 7, false);
  const std::vector<Note> b = Phrase(dice, progressions[1], 8, true);
  const std::vector<Note> c = Phrase(dice, progressions[0], 9, false);
  const std::vector<Note> ending = Phrase(dice, progressions[1], 7, true);
  const std::array<const std::vector<Note>*, 6> form{&a, &b, &a, &c, &b, &ending};
  const std::array<int, 6> sectionChords{0, 1, 0, 0, 1, 1};

  Track track(kMusicSeconds);
  const double barSeconds = kBeat * kBeatsPerBar;
  for (size_t section = 0; section < form.size(); ++section) {
    const double sectionStart = static_cast<double>(section) * 4 * barSeconds;
    const auto& chords = progressions[static_cast<size_t>(sectionChords[section])];
    // The melody, a little late or early now and then as a player would be.
    for (const Note& note : *form[section]) {
      const double at = sectionStart + note.beat * kBeat + (dice.Unit() - 0.5) * 0.016;
      const float velocity = 0.42f + 0.12f * dice.Unit() + (note.beats >= 2 ? 0.06f : 0.f);
      track.Mix(Pluck(NoteFrequency(Degree(note.degree)), note.beats * kBeat + 1.4, 0.6f), at < 0 ? 0 : at,
                velocity);
    }
    for (int bar = 0; bar < 4; ++bar) {
      const Chord& chord = chords[static_cast<size_t>(bar)];
      const double barStart = sectionStart + bar * barSeconds;
      // The bass: the root on the first beat, its octave softly on the third.
      track.Mix(Pluck(NoteFrequency(chord.bass), barSeconds + 1.0, 0.3f), barStart, 0.5f);
      track.Mix(Pluck(NoteFrequency(chord.bass + 12), 2 * kBeat + 0.8, 0.3f), barStart + 2 * kBeat, 0.22f);
      // Broken chords in eighths after the first section, quieter in the last one.
      if (section == 0) continue;
      const float gain = section == 5 ? 0.1f : 0.15f;
      static constexpr std::array<int, 8> kPattern{0, 1, 2, 1, 0, 1, 2, 1};
      for (int eighth = 0; eighth < 8; ++eighth) {
        const int degree = chord.degrees[static_cast<size_t>(kPattern[static_cast<size_t>(eighth)])] +
                           (eighth == 2 || eighth == 6 ? 5 : 0);
        track.Mix(Pluck(NoteFrequency(Degree(degree)), 1.0, 0.45f), barStart + eighth * kBeat / 2, gain);
      }
    }
  }
  track.Echo(kBeat * 0.75, 0.35f, 0.3f);
  track.FoldLoop(kMusicSeconds);
  track.Normalize(0.8f);
  return track.samples();
}

}  // namespace synth
