#pragma once
// The owner of the idiom dictionary for the whole run: when it is created it reads the resource
// "idioms" into `idioms` (the parsed entries) and `wordsList` (one Word per entry, id = its position).
// Level files, the palace exam and the explanations all index these lists by idiom id.
//
// An entry whose word is not four characters long is reported with its position and kept as it is.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "puzzle/temp_idioms.hpp"
#include "puzzle/word.hpp"

class Generator : public engine::ComponentT<Generator> {
 public:
  static constexpr const char* kDictionaryPath = "idioms";

  // The Generator of the running scene; null before its Awake and after its destruction.
  static Generator* Instance;

  Generator() = default;
  // A copy reads the dictionary again when it wakes.
  Generator(const Generator& other) : ComponentT(other) {}

  void Awake() override;
  void OnDestroy() override;

  // Reads a dictionary resource, replacing the lists. False when it is missing or cannot be read (the
  // lists then hold what could be read: nothing, or the entries that fitted).
  bool LoadDictionary(std::string_view path = kDictionaryPath);
  // The word of an idiom id, or null for an id outside the dictionary.
  const Word* GetWord(int id) const;

  std::vector<Word> wordsList;
  TempIdioms idioms;
};
