#pragma once
// Keeps its object (its top-most ancestor) when the running scene is replaced.
#include "engine/core/component.hpp"

class DontDestoryObj : public engine::ComponentT<DontDestoryObj> {
 public:
  void Awake() override;
};
