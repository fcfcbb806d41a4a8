#pragma once
// The store in one SQLite file (WAL journal): the default, and the embedded server's.
#include <memory>
#include <string>

#include "backend/store.hpp"

namespace backend {

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections);

}  // namespace backend
