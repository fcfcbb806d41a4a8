#pragma once
// Idiom characters are Unicode code points held as UTF-8 text, never bytes.
#include <string>
#include <string_view>
#include <vector>

class IdiomText {
 public:
  // The characters of a text, each as its own UTF-8 string. Invalid sequences become U+FFFD.
  static std::vector<std::string> SplitChars(std::string_view text);
  // How many characters the text has.
  static size_t CharCount(std::string_view text);
};
