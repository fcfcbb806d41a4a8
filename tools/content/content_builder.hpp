#pragma once
// Turns content/ into the shipped resources, deterministically from a seed:
//   idioms.json                   the dictionary (entry position = idiom id)
//   Data/Level/Level_N.json       N = 1 ... levels, built with the game's crossword generator
//   examsNew.json                 the palace-exam questions
//   Data/Fame.csv                 the rank ladder
//   name.txt                      the marquee names, comma-separated
//   Lang/cn.json, Lang/en.json    the translation tables
// Each level draws from its own seed (derived from the build seed and its number), so a level does not
// change when another one does. The written folder is then checked as the game reads it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/content_violation.hpp"

class ContentBuilder {
 public:
  static constexpr uint32_t kDefaultSeed = 20260322;
  // Level files the game needs: 1 ... levelNum - 1.
  static constexpr int kDefaultLevels = 5489;

  struct Options {
    std::filesystem::path contentDir;
    std::filesystem::path outDir;
    uint32_t seed = kDefaultSeed;
    int levels = kDefaultLevels;
    bool check = true;  // run the folder check on what was written
  };

  // False with `error` when content/ cannot be read or a level cannot be built; the violations the check
  // found (if any) go to `violations`, which also makes the build fail.
  static bool Build(const Options& options, std::string& error,
                    std::vector<ContentViolation>* violations = nullptr);
  static uint32_t LevelSeed(uint32_t seed, int level);
};
