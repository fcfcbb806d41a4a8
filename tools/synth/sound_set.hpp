#pragma once
// The game's sounds and its music, by the names the game plays them under:
//   "ture"        a bright two-note chime (a right answer)
//   "false"       a short low buzz (a wrong answer)
//   "finish"      a rising flourish (the level is done)
//   "ReceiveGold" a coin clink (ingots received)
//   "BGM_Game"    a calm piece on the D major pentatonic scale played on a plucked string, 72 s long,
//                 that loops without a seam
#include <string>
#include <vector>

namespace synth {

struct SoundSpec {
  std::string name;
  double seconds;  // the length of the file
};

// Every sound the tool writes, in the order it writes them.
const std::vector<SoundSpec>& SoundSet();
// The samples of a sound of SoundSet() by name; empty for an unknown name.
std::vector<float> Render(const std::string& name);

std::vector<float> RightChime();
std::vector<float> WrongBuzz();
std::vector<float> FinishFlourish();
std::vector<float> CoinClink();
std::vector<float> GameMusic();

}  // namespace synth
