/*
 * Starts the parts in the order they depend on each other: the store is migrated before use, the
 * socket is bound before the public address is built from its port, and requests run only once the
 * router exists.
 */
#include "backend/backend.hpp"

#include "backend/metered_store.hpp"

namespace backend {

Backend::Backend(BackendOptions o, Logger& log, const Clock& clock) {
  int threads = o.http.threads < 1 ? 1 : o.http.threads;
  store_ =
      MeterStore(OpenStore(o.db, o.dataDir, o.dbConnections > 0 ? o.dbConnections : threads * 2), metrics_);
  int before = store_->SchemaVersion();
  store_->Migrate();
  if (before != LatestSchemaVersion())
    log.Write(LogLevel::Info, "schema_migrated", {{"from", before}, {"to", LatestSchemaVersion()}});
  server_ = std::make_unique<HttpServer>(log, o.http);
  uint16_t port = server_->Listen();
  publicUrl_ = !o.publicUrl.empty() ? o.publicUrl : "http://" + o.http.address + ":" + std::to_string(port);
  while (!publicUrl_.empty() && publicUrl_.back() == '/') publicUrl_.pop_back();
  configs_ = std::make_unique<ConfigService>(ConfigSources{publicUrl_, o.gameConfigFile, o.versionsDir, 30});
  router_ = std::make_unique<Router>(*store_, *configs_, metrics_, log, clock, o.limits, o.logRequests);
  server_->Run(*router_);
  log.Write(LogLevel::Info, "listening",
            {{"address", o.http.address}, {"port", port}, {"store", store_->Kind()}, {"threads", threads}});
}

Backend::~Backend() {
  // Members are destroyed in reverse order, router before server, so the threads that call the
  // router must end first.
  server_->Drain(std::chrono::seconds(2));
}

}  // namespace backend
