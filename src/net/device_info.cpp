/*
 * Builds the device description on first use and keeps it for the process. The id inside it comes
 * from the key-value store, so it stays the same across runs. Nothing here takes a lock.
 */
#include "net/device_info.hpp"

#include <fmt/format.h>

#include <memory>

#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/kv_store.hpp"

namespace korvex {

namespace {
std::unique_ptr<DeviceInfo> gInfo;
}

std::string DeviceUtils::getDeviceIdfa() {
  auto& store = engine::KeyValueStore::Default();
  if (store.HasKey(kAndroidIdKey)) {
    std::string id = store.GetString(kAndroidIdKey);
    // A stored but empty id counts as missing and is replaced below.
    if (!id.empty()) return id;
  }
  auto& generator = engine::Random::Generator();
  uint64_t value = (static_cast<uint64_t>(generator()) << 32) | generator();
  // Zero-padded to 16 digits, so the value 0xab gives "00000000000000ab".
  std::string id = fmt::format("{:016x}", value);
  store.SetString(kAndroidIdKey, id);
  return id;
}

const DeviceInfo& DeviceInfo::Instance() {
  if (!gInfo) {
    // Filled before it is published, so an exception midway leaves no half-made record.
    auto info = std::make_unique<DeviceInfo>();
    info->Device = "android";
    info->DeviceType = engine::Platform::DeviceModel();
    info->DeviceVersion = engine::Platform::OperatingSystem();
    info->DeviceIdfa = DeviceUtils::getDeviceIdfa();
    info->DeviceUDID = engine::Platform::DeviceUniqueId();
    info->AppVersion = engine::Platform::AppVersion();
    gInfo = std::move(info);
  }
  return *gInfo;
}

void DeviceInfo::ResetInstance() {
  // References obtained from Instance() dangle after this.
  gInfo.reset();
}

}  // namespace korvex
