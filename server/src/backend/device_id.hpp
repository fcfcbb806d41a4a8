#pragma once
// The device id the game stores and sends as "deviceudid": a lowercase 36-character GUID, "-" and the
// 13 decimal digits of the milliseconds it was made at.
#include <string_view>

namespace backend {

constexpr size_t kDeviceUdidLength = 36 + 1 + 13;
bool IsValidDeviceUdid(std::string_view udid);

}  // namespace backend
