#pragma once
// The voices the game's sounds are made of. Each returns one note as samples at the tool's rate, starting
// at once and ending in silence. Everything is deterministic: the noise comes from a fixed seed.
#include <vector>

namespace synth {

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(int midiNote);

// A plucked string (a zither's): harmonics that die away faster the higher they are, with a short
// noisy attack. `brightness` 0..1 shifts weight to the upper harmonics.
std::vector<float> Pluck(double frequency, double seconds, float brightness = 0.5f);
// A small bell: a few slightly stretched partials with a bright strike, ringing out.
std::vector<float> Bell(double frequency, double seconds);
// A low, rough buzz: two detuned pulse waves sagging in pitch, softly filtered.
std::vector<float> Buzz(double frequency, double seconds);
// The clink of a metal coin: inharmonic high partials that decay within a fraction of a second.
std::vector<float> Clink(double seconds, double pitch = 1.0);

}  // namespace synth
