/*
 * Picks the storage implementation from the prefix of the database address, with a SQLite file in
 * the data folder as the default, and masks passwords in addresses meant for messages.
 */
#include "backend/store.hpp"

#include <filesystem>

#include "backend/migrations.hpp"
#include "backend/pg_store.hpp"
#include "backend/sqlite_store.hpp"

namespace backend {

int LatestSchemaVersion() {
  // Relies on the migration list being non-empty and in ascending order.
  return Migrations().back().version;
}

std::unique_ptr<Store> OpenStore(const std::string& url, const std::string& dataDir, int connections) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return OpenPostgresStore(url, connections);
  std::string path;
  if (url.empty() || url == "sqlite") {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw StoreError("cannot create the data folder " + dataDir + ": " + ec.message());
    path = (std::filesystem::path(dataDir) / "idiom-ladder-server.db").string();
  } else if (url.rfind("sqlite:", 0) == 0) {
    path = url.substr(7);
  } else {
    throw StoreError("unknown database address (use sqlite, sqlite:PATH or postgresql://...)");
  }
  return OpenSqliteStore(path, connections);
}

std::string RedactedUrl(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  auto at = url.find('@', scheme + 3);
  if (at == std::string::npos) return url;
  auto colon = url.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon + 1) + "***" + url.substr(at);
}

}  // namespace backend
