/*
 * Splits and counts UTF-8 text by code point. Malformed input is repaired before the unchecked
 * iteration, which would otherwise misread it, and CharCount goes through SplitChars in that case
 * so both agree.
 */
#include "puzzle/idiom_text.hpp"

#include <utf8.h>

#include <iterator>

std::vector<std::string> IdiomText::SplitChars(std::string_view text) {
  std::string valid;
  if (!utf8::is_valid(text.begin(), text.end())) {
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    text = valid;
  }
  std::vector<std::string> chars;
  auto it = text.begin();
  while (it != text.end()) {
    auto start = it;
    utf8::unchecked::next(it);
    chars.emplace_back(start, it);
  }
  return chars;
}

size_t IdiomText::CharCount(std::string_view text) {
  if (!utf8::is_valid(text.begin(), text.end())) return SplitChars(text).size();
  return static_cast<size_t>(utf8::unchecked::distance(text.begin(), text.end()));
}
