#pragma once
// The store in PostgreSQL, for deployments: several server processes share one database.
#include <memory>
#include <string>

#include "backend/store.hpp"

namespace backend {

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections);

}  // namespace backend
