#pragma once
// Marks the top bar of a screen (the lives and ingots); it has no behaviour of its own.
#include "engine/core/component.hpp"

class TopBar : public engine::ComponentT<TopBar> {};
