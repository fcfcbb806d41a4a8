#pragma once
// The device description the red-packet login sends. Filled once, at first use, on the main thread.
#include <string>

namespace korvex {

class DeviceUtils {
 public:
  // Where the per-install stand-in of the phone's "android_id" is kept.
  static constexpr const char* kAndroidIdKey = "__DeviceUtils_android_id__";
  // The phone's "android_id": on the desktop a random 16-digit hexadecimal id made once per install and
  // kept in the key-value store. Main thread only.
  static std::string getDeviceIdfa();
};

struct DeviceInfo {
  std::string Device;         // always "android", what the servers expect
  std::string DeviceType;     // the device model
  std::string DeviceVersion;  // the operating-system description
  std::string DeviceIdfa;     // DeviceUtils::getDeviceIdfa()
  std::string DeviceUDID;     // the engine's device id
  std::string AppVersion;

  static const DeviceInfo& Instance();
  // Forgets the record (tests start a new install).
  static void ResetInstance();
};

}  // namespace korvex
