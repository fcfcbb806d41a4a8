#pragma once
// A pool of instances of one template, kept as idle (inactive) children of the pool's node and handed
// out instead of being made and destroyed for every use.
//
//   Node* player = pool->GetObject();     // active, a child of the pool
//   pool->ReturnObject(player);           // inactive again, ready for the next GetObject
//
// Start makes initialSize instances. Each carries a PooledObject pointing back at the pool. The
// template is a resource path (template key "prefab") or a node handed over with SetPrefab. Template
// keys: "prefab", "initialSize" (default 10).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/live_ptr.hpp"

class ObjectPool : public engine::ComponentT<ObjectPool> {
 public:
  ObjectPool() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("prefab", &ObjectPool::prefab),
                      engine::Property("initialSize", &ObjectPool::initialSize)};
  }
  void Start() override;

  // The template of the pooled objects, in place of the "prefab" resource.
  void SetPrefab(std::unique_ptr<engine::Node> prefab);

  // An idle instance, or a new one when none is idle; activated. Null only without a usable template.
  engine::Node* GetObject();
  // Deactivates an instance and keeps it for later (once, however often it is returned).
  void ReturnObject(engine::Node* obj);

  std::string prefab;
  int initialSize = 10;
  // The idle instances, the last returned on top. An instance taken away and freed meanwhile reads as
  // null and is dropped.
  std::vector<engine::LivePtr<engine::Node>> instances;

 protected:
  void OnLoaded(const engine::PropertyReader& in) override;
  // A copy has the same template (one handed over in code too) and makes its own instances.
  void OnCloned(const engine::Component& source) override;

 private:
  engine::Node* Create();
  const engine::Node* Template();

  std::unique_ptr<engine::Node> template_;
  bool templateFailed_ = false;
};
