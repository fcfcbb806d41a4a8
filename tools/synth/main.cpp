// idiom-ladder-synth: writes the game's sounds and music as WAV files (44.1 kHz, 16-bit, mono).
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "sound_set.hpp"
#include "wav_file.hpp"

// Returns 0 when the sounds asked for are written, 1 when the folder or a file cannot be written,
// and 2 for an unknown name.
int main(int argc, char** argv) {
  CLI::App cli{"Synthesises the sounds and the music of 成语登科 (Idiom Ladder) into WAV files."};
  cli.set_version_flag("--version", std::string("idiom-ladder-synth ") + IDIOM_VERSION);
  std::filesystem::path out = "Sounds";
  std::vector<std::string> only;
  cli.add_option("--out", out, "Folder the WAV files are written to (default: ./Sounds)");
  cli.add_option("--only", only, "Write only these sounds (by name)");
  CLI11_PARSE(cli, argc, argv);

  std::error_code ec;
  // With an error code the call reports failure instead of throwing; a folder that already exists
  // is no error.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "idiom-ladder-synth: cannot create " << out << ": " << ec.message() << "\n";
    return 1;
  }
  int written = 0;
  for (const synth::SoundSpec& sound : synth::SoundSet()) {
    // An empty list means no filter, so the whole set is written.
    if (!only.empty() && std::find(only.begin(), only.end(), sound.name) == only.end()) continue;
    const std::filesystem::path file = out / (sound.name + ".wav");
    if (!synth::WriteWav(file, synth::Render(sound.name))) {
      std::cerr << "idiom-ladder-synth: cannot write " << file << "\n";
      return 1;
    }
    ++written;
  }
  // Known names have been written by now; a shortfall shows that a name matched nothing. One good
  // and one misspelt name give 1 against 2.
  if (!only.empty() && written != static_cast<int>(only.size())) {
    std::cerr << "idiom-ladder-synth: unknown sound name among --only\n";
    return 2;
  }
  return 0;
}
