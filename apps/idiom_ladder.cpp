// idiom-ladder: the game.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/game_app.hpp"

// Turns the command line into one app::Options value and hands it to app::Run, whose result
// becomes the exit code. Most options bind straight to fields of that value, while the two folders
// and the window size go through local strings, because they are parsed, defaulted or converted
// before they are stored. The bound variables get their values only when the command line is
// parsed, so the checks that read them must come after that step. A headless-only option without
// --headless, or a window size that cannot be read, ends the program with 2 before the game runs.
int main(int argc, char** argv) {
  CLI::App cli{"成语登科 (Idiom Ladder): a puzzle game of Chinese four-character idioms."};
  cli.set_version_flag("--version", std::string("idiom-ladder ") + IDIOM_VERSION);
  app::Options options;
  std::string dataDir, resources, window = "540x960";
  cli.add_option("--data-dir", dataDir, "Folder of the saves (default: $XDG_DATA_HOME/idiom-ladder)");
  cli.add_option("--resources", resources, "Folder of the shipped resources (default: beside the program)");
  cli.add_option("--window", window, "Window size WxH (default 540x960)");
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed frame step");
  cli.add_option("--frames", options.frames, "Headless: frames to run before the script")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", options.screenshot, "Headless: write the last frame to this PNG file");
  cli.add_option("--script", options.script,
                 "Headless: run this script (tap, wait, frames, expect-text, screenshot, solve)");
  cli.add_option("--scene", options.scene, "Open this scene first (default: the start screen)");
  cli.add_flag("--fps", options.fps, "Show the frame rate in the top-left corner");
  // The option's pointer is kept so that --offline can name it in excludes: giving both is a parse
  // error.
  auto* server = cli.add_option("--server", options.backend.serverUrl,
                                "Use the backend at this base address (default: one inside the game)");
  cli.add_flag("--offline", options.backend.offline, "Start no backend and ask no server")->excludes(server);
  cli.add_flag("--generated-level", options.generatedLevel,
               "Debug: play generated crosswords instead of the level files");
  cli.add_option("--many", options.generatedMany, "Debug: idioms of a generated level (default 6)")
      ->check(CLI::Range(2, 12));
  cli.add_option("--space-num", options.generatedSpaceNum,
                 "Debug: blanks wanted in a generated level, at least one per idiom (default 10)")
      ->check(CLI::Range(0, 48));
  // The macro itself returns from main on a parse error, and also once --help or --version has
  // printed its text.
  CLI11_PARSE(cli, argc, argv);

  // Zero counts as a given frame number here, so --frames 0 without --headless is refused too.
  if (!options.headless && (!options.script.empty() || !options.screenshot.empty() || options.frames >= 0)) {
    std::cerr << "idiom-ladder: --frames, --screenshot and --script need --headless\n";
    return 2;
  }
  auto size = app::ParseWindowSize(window);
  if (!size) {
    std::cerr << "idiom-ladder: --window wants WxH, for example 540x960 (got '" << window << "')\n";
    return 2;
  }
  options.windowWidth = size->first;
  options.windowHeight = size->second;
  options.dataDir = dataDir;
  options.resources =
      resources.empty() ? app::DefaultResourcesDir(argv[0]) : std::filesystem::path(resources);
  return app::Run(options);
}
