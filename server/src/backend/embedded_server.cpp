/*
 * Wraps a Backend with fixed options for use in the same process; the constructor returns once it
 * is listening, and stop drains it.
 */
#include "backend/embedded_server.hpp"

#include "backend/backend.hpp"

namespace backend {
namespace {

// The embedded server writes nothing but warnings and errors into the game's console.
class EmbeddedServerImpl final : public EmbeddedServer {
 public:
  explicit EmbeddedServerImpl(const std::filesystem::path& dataDir) : log_(LogLevel::Warning) {
    BackendOptions o;
    o.dataDir = dataDir.string();
    o.http.address = "127.0.0.1";
    // Port 0 lets the system pick a free one; port() reports the choice.
    o.http.port = 0;
    o.http.threads = 1;
    o.dbConnections = 2;
    backend_ = std::make_unique<Backend>(std::move(o), log_, clock_);
  }
  ~EmbeddedServerImpl() override { stop(); }

  uint16_t port() const override { return backend_->Port(); }
  std::string BaseUrl() const override { return backend_->PublicUrl(); }
  std::string ConfigUrlTemplate() const override { return BaseUrl() + std::string(kGameConfigPathPattern); }
  // A second stop, such as the destructor's, returns at once because the drain runs once.
  void stop() override { backend_->Drain(std::chrono::seconds(2)); }

 private:
  StderrLogger log_;
  SystemClock clock_;
  // Declared last so that it is destroyed first: its threads use log_ and clock_.
  std::unique_ptr<Backend> backend_;
};

}  // namespace

std::unique_ptr<EmbeddedServer> StartEmbeddedServer(const std::filesystem::path& dataDir) {
  return std::make_unique<EmbeddedServerImpl>(dataDir);
}

}  // namespace backend
