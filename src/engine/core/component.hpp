#pragma once
// A component is the behaviour attached to a node. Its lifecycle:
//   Awake      once, when its node first becomes live (in the running world and active in hierarchy);
//   OnEnable   each time it becomes live and enabled;  OnDisable  each time it stops being so;
//   Start      once, before its first Update;  Update / LateUpdate  every frame while live and enabled;
//   OnDestroy  once, when it or its node is destroyed (destruction is deferred to the end of the frame).
// Components are copied when a subtree is instantiated: references to other nodes must be found again in
// Awake (by child name), never kept from the copy.
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"
#include "engine/core/task.hpp"

namespace engine {

class Node;
class RenderContext;
struct PointerEventData;

// Which pointer events a component answers; input walks up from the hit node to the first answer.
enum PointerHandler : unsigned {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerDrag = 1u << 3,  // begin drag, drag and end drag
  kPointerScroll = 1u << 4,
};

class Component {
 public:
  Component() = default;
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual std::unique_ptr<Component> Clone() const = 0;
  // Properties given by a template; unknown keys are ignored, wrong types reported by the loader.
  virtual void Load(const nlohmann::json& properties);

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Live node and enabled component.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }
  // Destroys only this component, after the current frame's callbacks.
  void Destroy();
  // Expires when the component is destroyed; tweens and tasks hold it to never touch a dead object.
  std::weak_ptr<void> LifeToken() const { return life_; }

  // Frame-stepped tasks hosted by this component: they end when it is destroyed or its node deactivated.
  TaskHandle StartCoroutine(Task task);
  void StopCoroutine(const TaskHandle& handle);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  // Drawing and input.
  virtual void Render(RenderContext&) {}
  virtual bool IsRaycastTarget() const { return false; }
  // False hides the node's children from hit tests at this point (masks, canvas groups).
  virtual bool RaycastFilterChildren(Vec2 /*worldPoint*/) const { return true; }
  virtual unsigned PointerHandlers() const { return 0; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool activeCalled_ = false;  // OnEnable called and OnDisable not yet
  bool started_ = false;
  bool destroyed_ = false;
  bool destroyedCalled_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Derive components from ComponentT<Self> to get Clone for free.
template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine

#include "engine/core/node.hpp"
