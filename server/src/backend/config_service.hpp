#pragma once
// The configuration files the game fetches: the game configuration by app version (the shipped record
// shape, its server addresses pointing at this server) and the red-packet remote configuration.
// Both are built once at start; a request only picks the ready text.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// The path part of the game's configURL: {0} = the app version, {1} = the milliseconds.
constexpr std::string_view kGameConfigPathPattern = "/config/{0}/GameConfig.json?t={1}";

struct ConfigSources {
  std::string publicUrl;  // the address the game should use for this server, e.g. "http://127.0.0.1:8400"
  std::string gameConfigFile;  // a game configuration file; empty: the one shipped with the game
  std::string versionsDir;     // optional folder of "<version>.json" files that replace it for one version
  int cashLimitYuan = 30;      // "getCashLimit" of the red-packet remote configuration
};

class ConfigService {
 public:
  // Throws std::runtime_error when a file cannot be read or is not a configuration group.
  explicit ConfigService(const ConfigSources& sources);

  // The game configuration for an app version (nullopt for a malformed version text).
  std::optional<std::string_view> GameConfig(std::string_view version) const;
  std::string_view RedPacketConfig() const { return redPacket_; }

  static bool IsValidVersion(std::string_view version);

 private:
  std::string Prepare(const std::string& text, const std::string& origin) const;

  std::string publicUrl_;
  std::string default_;
  std::map<std::string, std::string, std::less<>> byVersion_;
  std::string redPacket_;
};

// The game configuration shipped with the game, built into the server.
std::string_view ShippedGameConfig();

}  // namespace backend
