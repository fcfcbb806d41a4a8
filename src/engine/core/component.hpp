#pragma once
// A component is the behaviour attached to a node. Its lifecycle:
//   Awake      once, when its node first becomes live (in the running world and active in hierarchy);
//   OnEnable   each time it becomes live and enabled;  OnDisable  each time it stops being so;
//   Start      once, before its first Update;  Update / LateUpdate  every frame while live and enabled;
//   OnDestroy  once, when it or its node is destroyed (destruction is deferred to the end of the frame).
// A component's template-loadable values are its properties, declared once in its class (see
// engine/core/properties.hpp): templates load them and clones copy them. A clone made when a subtree is
// instantiated takes the properties and the enabled flag and starts fresh otherwise: references to other
// nodes must be found again in Awake (by child name), never kept from the copy.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/properties.hpp"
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
  // Components are never copied member by member: Clone makes a new one and copies its properties.
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // A new component of the same class with this one's properties and enabled flag (not attached).
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Reads the declared properties given by a template; a key of the wrong type is logged with where it
  // came from and leaves the value as it was. Keys that are not declared are reported by the loader.
  virtual void Load(const nlohmann::json& properties);
  // The template keys of the declared properties, in declaration order.
  virtual std::vector<std::string_view> PropertyNames() const { return {}; }
  // The keys of the declared properties whose values differ from another component's (of this class;
  // every key when the other is of another class).
  virtual std::vector<std::string_view> DifferingProperties(const Component& other) const;
  // No properties; a class declares its own with a static Properties() (see engine/core/properties.hpp).
  static constexpr std::tuple<> Properties() { return {}; }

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

 protected:
  // After Load has read the declared keys: checks and derived values (ranges, list sizes).
  virtual void OnLoaded(const PropertyReader& /*in*/) {}
  // On a fresh clone after its properties were copied: whatever else a copy must take from its source.
  virtual void OnCloned(const Component& /*source*/) {}
  // Clone's last step: the enabled flag, then OnCloned.
  static void FinishClone(const Component& source, Component& copy);
  // Load's body for a class with declared properties.
  template <class Self>
  static void LoadDeclared(Self& self, const nlohmann::json& properties);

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

// Derive components from ComponentT<Self> (or ComponentT<Self, Base>) to get Load, Clone and the
// property comparison generated from Self::Properties().
template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    const auto& self = static_cast<const Derived&>(*this);
    auto copy = std::make_unique<Derived>();
    CopyProperties(self, *copy);
    Component::FinishClone(self, *copy);
    return copy;
  }
  void Load(const nlohmann::json& properties) override {
    Component::LoadDeclared(static_cast<Derived&>(*this), properties);
  }
  std::vector<std::string_view> PropertyNames() const override { return engine::PropertyNames<Derived>(); }
  std::vector<std::string_view> DifferingProperties(const Component& other) const override {
    const auto* same = dynamic_cast<const Derived*>(&other);
    if (!same || typeid(other) != typeid(Derived)) return PropertyNames();
    return engine::DifferingProperties(static_cast<const Derived&>(*this), *same);
  }
};

template <class Self>
void Component::LoadDeclared(Self& self, const nlohmann::json& properties) {
  PropertyReader in(properties, PropertyReader::Where(self));
  LoadProperties(self, in);
  static_cast<Component&>(self).OnLoaded(in);
}

}  // namespace engine

#include "engine/core/node.hpp"
