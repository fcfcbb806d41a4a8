#pragma once
// Marks an instance made by an ObjectPool and names the pool it goes back to.
#include "engine/core/component.hpp"

class ObjectPool;

class PooledObject : public engine::ComponentT<PooledObject> {
 public:
  // Set by the pool that made this instance; a copy belongs to no pool until one adopts it.
  ObjectPool* pool = nullptr;

  PooledObject() = default;
};
