/*
 * Parses a hex colour string into channels between 0 and 1, rejecting it at the first bad
 * character.
 */
#include "engine/core/math.hpp"

#include <cstring>

namespace engine {

bool Color::FromHex(const char* text, Color& out) {
  if (!text || text[0] != '#') return false;
  size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  // Alpha starts opaque for the six-digit form.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = text[1 + i * 2 + k];
      unsigned digit;
      if (ch >= '0' && ch <= '9')
        digit = ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        digit = ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F')
        digit = ch - 'A' + 10;
      else
        return false;
      // "8F" gives 8, then 8 * 16 + 15 = 143.
      byte = byte * 16 + digit;
    }
    v[i] = byte;
  }
  out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
  return true;
}

}  // namespace engine
