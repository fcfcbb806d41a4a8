#pragma once
// Where the game's servers are, chosen once at start-up:
//   by default  our backend runs inside the game on 127.0.0.1 (a free port, its SQLite file in the data
//               folder), so every online feature works without a network;
//   --server    a remote backend at that base address (https for real players);
//   --offline   none: the shipped configuration is used and nothing is asked of any server.
// The configuration address it gives is the game configuration's address template ({0} = version,
// {1} = milliseconds); the served configuration points the red-packet and game servers at the same base.
#include <filesystem>
#include <memory>
#include <string>

namespace backend {
class EmbeddedServer;
}

namespace app {

struct BackendChoice {
  std::string serverUrl;  // --server: a remote base address
  bool offline = false;   // --offline
};

class OnlineBackend {
 public:
  // Never fails: an embedded backend that cannot start is logged and the game goes on offline.
  static std::unique_ptr<OnlineBackend> Start(const BackendChoice& choice,
                                              const std::filesystem::path& dataDir);
  ~OnlineBackend();

  // The game configuration's address template; empty when offline.
  const std::string& configUrl() const { return configUrl_; }
  bool online() const { return !configUrl_.empty(); }
  // The embedded backend's port, 0 when there is none.
  int embeddedPort() const;

  // The configuration path our backend serves under a base address.
  static std::string ConfigUrlFor(std::string base);

 private:
  OnlineBackend() = default;
  std::unique_ptr<backend::EmbeddedServer> embedded_;
  std::string configUrl_;
};

}  // namespace app
