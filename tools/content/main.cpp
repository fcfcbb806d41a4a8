// idiom-ladder-content: builds the shipped data from content/, or checks a resource folder.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>

#include "content/content_builder.hpp"
#include "content/content_check.hpp"
#include "engine/core/log.hpp"

// Returns 0 on success, 1 when the check finds faults or the build fails, and 2 when the choice
// between --out and --check is missing or doubled.
int main(int argc, char** argv) {
  CLI::App cli{
      "Builds the shipped data of 成语登科 (dictionary, level files, exam questions, rank table, names, "
      "translations) from content/, or checks a resource folder with --check."};
  cli.set_version_flag("--version", std::string("idiom-ladder-content ") + IDIOM_VERSION);
  ContentBuilder::Options options;
  // An empty out or check means the option was not given; the mode is chosen from that below.
  std::string content = IDIOM_CONTENT_DIR, out, check;
  bool verbose = false;
  cli.add_option("--content", content,
                 "Folder of the authored content (default: the source tree's content/)");
  cli.add_option("--out", out, "Resource folder to write into");
  cli.add_option("--seed", options.seed, "Seed of the random draws (the shipped content uses the default)")
      ->capture_default_str();
  // The range check runs while parsing, so a count of 0 is refused before any work starts.
  cli.add_option("--levels", options.levels, "Level files to build (default: every file the game needs)")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  cli.add_option("--check", check,
                 "Check this resource folder and report every fault (exit status 1 on any)");
  cli.add_flag("--verbose", verbose, "Log the generator's steps");
  // This macro returns from main on --help, --version or a parse error, so the code below runs
  // with accepted options.
  CLI11_PARSE(cli, argc, argv);

  engine::Log::SetConsoleLevel(verbose ? engine::LogType::Information : engine::LogType::Warning);
  engine::Log::SetHistoryLimit(0);
  if (!check.empty()) {
    if (!out.empty()) {
      std::cerr << "idiom-ladder-content: give either --out or --check\n";
      return 2;
    }
    // The check takes --levels as well, so a folder built with another count should be checked
    // with that same count.
    std::vector<ContentViolation> found = ContentCheck::CheckFolder(check, options.levels);
    for (const ContentViolation& v : found) std::cout << v.ToString() << "\n";
    std::cout << (found.empty() ? std::string("no faults in ") + check + "\n"
                                : std::to_string(found.size()) + " faults in " + check + "\n");
    // Lets a build script stop on faults without reading the output.
    return found.empty() ? 0 : 1;
  }
  if (out.empty()) {
    std::cerr << "idiom-ladder-content: --out DIR (build) or --check DIR is needed; see --help\n";
    return 2;
  }
  options.contentDir = content;
  options.outDir = out;
  // A steady clock, so a change of the system time during the build cannot distort the reported
  // seconds.
  auto start = std::chrono::steady_clock::now();
  std::string error;
  std::vector<ContentViolation> found;
  bool ok = ContentBuilder::Build(options, error, &found);
  // Printed before ok is tested, so violations show up on success as well as on failure.
  for (const ContentViolation& v : found) std::cerr << v.ToString() << "\n";
  if (!ok) {
    std::cerr << "idiom-ladder-content: " << error << "\n";
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "idiom-ladder-content: " << options.levels << " levels and the tables written to " << out
            << " in " << seconds << " s\n";
  return 0;
}
