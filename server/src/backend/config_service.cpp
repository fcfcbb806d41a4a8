/*
 * Builds the configuration texts once in the constructor and serves them as views. Each game
 * configuration, shipped or read from disk, passes through Prepare, which checks its shape and
 * replaces the server addresses. Lookups then touch nothing that changes, so they need no lock.
 */
#include "backend/config_service.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace backend {
namespace {
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

bool ConfigService::IsValidVersion(std::string_view v) {
  if (v.empty() || v.size() > 32) return false;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
          c == '-' || c == '_'))
      return false;
  // Single dots pass, as in 1.2.0, but two in a row do not: 1..2 is refused.
  return v.find("..") == std::string_view::npos;
}

std::string ConfigService::Prepare(const std::string& text, const std::string& origin) const {
  // With exceptions off, bad JSON parses to a discarded value, which is not an object and so fails
  // the check below.
  nlohmann::ordered_json group = nlohmann::ordered_json::parse(text, nullptr, false);
  if (!group.is_object() || !group.contains("configs") || !group["configs"].is_array() ||
      group["configs"].empty())
    throw std::runtime_error(origin +
                             " is not a game configuration (an object with a non-empty \"configs\")");
  // Every record sends the game to this server, whatever addresses the file carried.
  for (auto& record : group["configs"]) {
    if (!record.is_object()) throw std::runtime_error(origin + ": a record is not an object");
    // Replaces the whole value with an array of one object, whose "urls" array holds one address.
    record["serverURL"] = nlohmann::ordered_json::array({{{"urls", {publicUrl_}}}});
  }
  return group.dump(2);
}

ConfigService::ConfigService(const ConfigSources& s) : publicUrl_(s.publicUrl) {
  default_ = Prepare(s.gameConfigFile.empty() ? std::string(ShippedGameConfig()) : ReadFile(s.gameConfigFile),
                     s.gameConfigFile.empty() ? "the shipped game configuration" : s.gameConfigFile);
  if (!s.versionsDir.empty()) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(s.versionsDir, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // Only the last extension goes: 1.2.json serves version 1.2.
      std::string version = entry.path().stem().string();
      if (!IsValidVersion(version)) continue;
      byVersion_[version] = Prepare(ReadFile(entry.path()), entry.path().string());
    }
    // A folder that cannot be opened gives an empty loop, so the error has to be tested after it.
    if (ec) throw std::runtime_error("cannot list " + s.versionsDir + ": " + ec.message());
  }
  redPacket_ = nlohmann::json{{"remoteUrl", {publicUrl_}}, {"getCashLimit", s.cashLimitYuan}}.dump();
}

std::optional<std::string_view> ConfigService::GameConfig(std::string_view version) const {
  if (!IsValidVersion(version)) return std::nullopt;
  auto it = byVersion_.find(version);
  // An unknown but well-formed version gets the default. The view lasts as long as the service.
  return it != byVersion_.end() ? std::string_view(it->second) : std::string_view(default_);
}

}  // namespace backend
