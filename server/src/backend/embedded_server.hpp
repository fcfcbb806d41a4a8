#pragma once
// The backend inside the game: on 127.0.0.1 at a free port, its SQLite file in the game's data folder,
// on its own threads. The game points its configuration address and server addresses at it.
#include <filesystem>
#include <memory>
#include <string>

namespace backend {

class EmbeddedServer {
 public:
  virtual ~EmbeddedServer() = default;
  virtual uint16_t port() const = 0;
  // "http://127.0.0.1:PORT"
  virtual std::string BaseUrl() const = 0;
  // The game configuration's address template ({0} = version, {1} = milliseconds).
  virtual std::string ConfigUrlTemplate() const = 0;
  // Finishes the requests in flight and stops the threads; also done by the destructor.
  virtual void stop() = 0;
};

// Throws std::runtime_error when the store cannot be opened or no port can be bound.
std::unique_ptr<EmbeddedServer> StartEmbeddedServer(const std::filesystem::path& dataDir);

}  // namespace backend
