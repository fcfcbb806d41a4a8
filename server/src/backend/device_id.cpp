#include "backend/device_id.hpp"

namespace backend {

bool IsValidDeviceUdid(std::string_view s) {
  if (s.size() != kDeviceUdidLength) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    bool hyphen = i == 8 || i == 13 || i == 18 || i == 23 || i == 36;
    if (hyphen) {
      if (c != '-') return false;
    } else if (i < 36) {
      // Lower-case hexadecimal, as the game writes it: one device, one spelling, one account.
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace backend
