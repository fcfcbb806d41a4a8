#pragma once
// A store that times every call of another into the metrics (the database time by operation).
#include <memory>

#include "backend/metrics.hpp"
#include "backend/store.hpp"

namespace backend {

std::unique_ptr<Store> MeterStore(std::unique_ptr<Store> inner, Metrics& metrics);

}  // namespace backend
