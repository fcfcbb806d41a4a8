#pragma once
// Marks an instance made by an ObjectPool and names the pool it goes back to.
#include "engine/core/component.hpp"
#include "engine/core/live_ptr.hpp"

class ObjectPool;

class PooledObject : public engine::ComponentT<PooledObject> {
 public:
  // Set by the pool that made this instance; a copy belongs to no pool until one adopts it. Null once
  // the pool has been freed.
  engine::LivePtr<ObjectPool> pool;

  PooledObject() = default;
};
