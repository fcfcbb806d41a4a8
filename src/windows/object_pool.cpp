/*
 * Hands out clones of one template and takes them back, using instances as a stack of idle nodes.
 * GetObject pops that stack and falls back to Create, which clones the prototype that Template
 * loads on first use. ReturnObject puts the node back on the stack.
 */
#include "windows/object_pool.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/resources/template.hpp"
#include "windows/pooled_object.hpp"

void ObjectPool::OnLoaded(const engine::PropertyReader& in) {
  if (initialSize < 0) {
    engine::Log::Warning(in.where() + ": ObjectPool initialSize " + std::to_string(initialSize) +
                         " taken as 0");
    initialSize = 0;
  }
}

void ObjectPool::OnCloned(const engine::Component& source) {
  const auto& other = static_cast<const ObjectPool&>(source);
  if (other.template_) template_ = other.template_->Instantiate();
}

void ObjectPool::SetPrefab(std::unique_ptr<engine::Node> prefabNode) {
  template_ = std::move(prefabNode);
  // Matters when the node passed in is null: the next Template call may then try the prefab path
  // again.
  templateFailed_ = false;
}

const engine::Node* ObjectPool::Template() {
  if (!template_ && !templateFailed_) {
    if (!prefab.empty()) template_ = engine::TemplateLoader::Instantiate(prefab);
    if (!template_) {
      engine::Log::Error("ObjectPool " + node()->Path() + ": no template to make instances of ('" + prefab +
                         "')");
      // Remembers the failure, so that later calls return null without loading and logging again.
      templateFailed_ = true;
    }
  }
  return template_.get();
}

void ObjectPool::Start() {
  for (int i = 0; i < initialSize; ++i) {
    engine::Node* obj = Create();
    if (!obj) break;
    obj->SetActive(false);
    instances.push_back(obj);
  }
}

engine::Node* ObjectPool::Create() {
  const engine::Node* prototype = Template();
  if (!prototype) return nullptr;
  std::unique_ptr<engine::Node> copy = prototype->Instantiate();
  copy->SetActive(false);  // it wakes when handed out, not while it is being adopted
  auto* pooled = copy->GetComponent<PooledObject>();
  if (!pooled) pooled = copy->AddComponent<PooledObject>();
  pooled->pool = this;
  return node()->AddChild(std::move(copy));
}

engine::Node* ObjectPool::GetObject() {
  engine::Node* obj = nullptr;
  // An entry can be stale: a freed node reads as null, and a destroyed or reparented one is
  // dropped, so the loop runs until it finds a usable node or the stack is empty.
  while (!instances.empty() && !obj) {
    obj = instances.back().get();
    instances.pop_back();
    if (!obj) continue;
    if (obj->isDestroyed() || obj->parent() != node()) obj = nullptr;  // taken away meanwhile
  }
  if (!obj) obj = Create();
  if (obj) obj->SetActive(true);
  return obj;
}

void ObjectPool::ReturnObject(engine::Node* obj) {
  if (!obj) return;
  obj->SetActive(false);
  std::erase_if(instances, [](const engine::LivePtr<engine::Node>& idle) { return !idle; });
  // A duplicate entry would let GetObject hand the same node to two users.
  if (std::find(instances.begin(), instances.end(), obj) == instances.end()) instances.emplace_back(obj);
}
