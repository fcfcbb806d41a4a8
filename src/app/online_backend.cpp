/*
 * Settles which server the game talks to and holds the embedded one for as long as it is needed.
 * Start tries the choices in a fixed order, offline, then remote, then embedded, and the rest of
 * the program reads the result through configUrl_, whose emptiness is what online() tests.
 */
#include "app/online_backend.hpp"

#include <chrono>
#include <exception>

#include "backend/embedded_server.hpp"
#include "engine/core/log.hpp"

namespace app {

std::string OnlineBackend::ConfigUrlFor(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Any number of trailing slashes on the base gives the same result; {0} and {1} are left in the
  // text as they are.
  return base + "/config/{0}/GameConfig.json?t={1}";
}

std::unique_ptr<OnlineBackend> OnlineBackend::Start(const BackendChoice& choice,
                                                    const std::filesystem::path& dataDir) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<OnlineBackend> backend(new OnlineBackend());
  // Offline is tested first, so it wins even when a server address is also given.
  if (choice.offline) {
    engine::Log::Info("backend: offline, no server is asked");
    return backend;
  }
  if (!choice.serverUrl.empty()) {
    backend->configUrl_ = ConfigUrlFor(choice.serverUrl);
    engine::Log::Info("backend: the remote server at " + choice.serverUrl);
    return backend;
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    backend->embedded_ = backend::StartEmbeddedServer(dataDir);
    backend->configUrl_ = backend->embedded_->ConfigUrlTemplate();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info(fmt::format("backend: embedded server on 127.0.0.1:{} (started in {:.1f} ms)",
                                  backend->embedded_->port(), ms));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("backend: the embedded server could not start (") + e.what() +
                         "); playing offline");
    backend->embedded_.reset();
  }
  return backend;
}

// Defined here because deleting the unique_ptr's EmbeddedServer needs the complete type, which the
// header only forward-declares.
OnlineBackend::~OnlineBackend() {
  if (embedded_) embedded_->stop();
}

int OnlineBackend::embeddedPort() const {
  return embedded_ ? embedded_->port() : 0;
}

}  // namespace app
