#pragma once
// Start-up of the game program: options, the save folder, the store, the class registry, the renderer
// (a window, or offscreen when headless), the first scene and the frame loop.
#include <filesystem>
#include <optional>
#include <string>

#include "app/online_backend.hpp"

namespace app {

struct Options {
  std::filesystem::path dataDir;    // empty: DefaultDataDir()
  std::filesystem::path resources;  // empty: next to the program
  bool headless = false;
  int frames = -1;         // headless: frames to run (-1: 1 without a script)
  std::string screenshot;  // headless: PNG of the last frame
  std::string script;      // headless: script file
  int windowWidth = 540, windowHeight = 960;
  std::string scene;  // the first scene (empty: the game's own)
  bool fps = false;   // the frame-rate label in the top-left corner
  // Debug: generated crosswords instead of level files (IdiomManager::NewLevel), with this many idioms
  // and blanks wanted.
  bool generatedLevel = false;
  int generatedMany = 6;
  int generatedSpaceNum = 10;
  // Where the game's servers are: embedded (default), remote (--server URL) or none (--offline).
  BackendChoice backend;
};

// $XDG_DATA_HOME/idiom-ladder, else ~/.local/share/idiom-ladder, else ./idiom-ladder-data.
std::filesystem::path DefaultDataDir();
// The resources folder of an installed build: <dir of the program>/../resources.
std::filesystem::path DefaultResourcesDir(const char* argv0);
// "WxH" → sizes; nullopt when malformed or out of range.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);
// True when a window can be opened here (a display is configured).
bool DisplayAvailable();

// Registers every class of the program in the class registry, module by module in program order.
void RegisterAllClasses();

// Runs the game; returns the process exit status.
int Run(const Options& options);

}  // namespace app
