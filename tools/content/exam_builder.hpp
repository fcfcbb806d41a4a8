#pragma once
// Builds the palace-exam questions: one per dictionary idiom, in id order. The blanked position is spread
// evenly over 1 ... 4 and the right choice evenly over the two buttons. The wrong choice is believable:
// a character read with the same syllable (same tone first, then any tone) where the dictionary has
// one, else a character found at that position in other idioms; it never forms another dictionary
// idiom and is not a character of the idiom itself.
#include <string>
#include <vector>

#include "puzzle/temp_idioms.hpp"

class ExamBuilder {
 public:
  // One question as the file "examsNew" writes it.
  struct Question {
    int id = 0;                      // dictionary id of the idiom asked
    int answer = 1;                  // 1-based position of the blanked character
    std::vector<std::string> iword;  // the choices, in button order
    int iright = 1;                  // 1-based index into iword of the right choice
  };

  // Draws through engine::Random.
  static std::vector<Question> Build(const TempIdioms& dictionary);
  // {"exams": [{"id", "answer", "iword", "iright"}, ...]}
  static std::string ToJson(const std::vector<Question>& questions);
  // The syllable without its tone mark ("zhǎng" -> "zhang", "lǜ" -> "lü").
  static std::string Toneless(const std::string& syllable);
};
