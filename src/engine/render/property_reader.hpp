#pragma once
// Moved to the engine core, where components read their properties.
#include "engine/core/property_reader.hpp"
