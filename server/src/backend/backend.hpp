#pragma once
// The backend assembled: the store (migrated), the services, the routes and the HTTP server. The program
// and the embedded server both build it here.
#include <memory>
#include <string>

#include "backend/clock.hpp"
#include "backend/config_service.hpp"
#include "backend/http_server.hpp"
#include "backend/log.hpp"
#include "backend/metrics.hpp"
#include "backend/router.hpp"
#include "backend/store.hpp"

namespace backend {

struct BackendOptions {
  std::string db;       // see OpenStore
  std::string dataDir;  // the SQLite file's folder
  HttpServerOptions http;
  std::string publicUrl;  // empty: "http://" + the listen address and port
  std::string gameConfigFile;
  std::string versionsDir;
  RouterLimits limits;
  bool logRequests = false;
  int dbConnections = 0;  // 0: two per server thread
};

class Backend {
 public:
  // Opens and migrates the store, binds the address, then serves. Throws on any failure.
  Backend(BackendOptions options, Logger& log, const Clock& clock);
  ~Backend();

  uint16_t Port() const { return server_->Port(); }
  const std::string& PublicUrl() const { return publicUrl_; }
  Store& GetStore() { return *store_; }
  void Drain(std::chrono::milliseconds grace = std::chrono::seconds(10)) { server_->Drain(grace); }

 private:
  Metrics metrics_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<HttpServer> server_;
  std::string publicUrl_;
  std::unique_ptr<ConfigService> configs_;
  std::unique_ptr<Router> router_;
};

}  // namespace backend
