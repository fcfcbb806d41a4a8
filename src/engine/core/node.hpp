#pragma once
// A node of the scene graph: a name, a parent, ordered children (the sibling order is the drawing
// order), an active flag, a rect transform and components.
//
// Rect transform, as UI layouts use it: the node's rectangle has a size and a pivot (0..1 inside the
// rectangle); anchors (min, max, 0..1 in the parent's rectangle) give a reference point, and the anchored
// position is the pivot's offset from it. With split anchors the size stretches with the parent
// (size = parent size x (anchorMax - anchorMin) + sizeDelta). Local position is the pivot's position in the
// parent's space (origin at the parent's pivot); scale and euler rotation (degrees, z turns in the plane)
// apply around the pivot; a turn about x or y is seen straight on, shortening the rectangle by its cosine.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Engine;

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Hierarchy.
  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Takes ownership; index -1 appends. Lifecycle callbacks run when the child becomes live.
  Node* AddChild(std::unique_ptr<Node> child, int index = -1);
  Node* CreateChild(std::string name);
  // Gives up ownership of this node (OnDisable runs if it was live). Null for a node without parent.
  std::unique_ptr<Node> DetachFromParent();
  // Moves this node under another parent (appended). With worldPositionStays the world position is kept.
  void SetParent(Node* newParent, bool worldPositionStays = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Node* ancestor) const;
  Node* Root();

  // Activation.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // In the running world and active in hierarchy: components receive callbacks only then.
  bool isLive() const { return live_; }
  void SetActive(bool active);

  // Lookup. Find takes a relative path of child names separated by '/' ("Board/Grid_3").
  Node* Find(std::string_view path) const;
  // Depth-first search of the subtree (this node excluded) for the first node with that name.
  Node* FindDeep(std::string_view name) const;
  // Names from the root, separated by '/'.
  std::string Path() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A deep copy of this subtree with copies of its components, not attached anywhere.
  std::unique_ptr<Node> Instantiate() const;
  // Destroys this subtree after the current frame's callbacks.
  void Destroy();
  bool isDestroyed() const { return destroyed_; }
  std::weak_ptr<void> LifeToken() const { return life_; }
  // Keeps this node (a child of the scene root) when the running scene is replaced; on a deeper node it
  // only warns, as moving an ancestor would take a whole screen along.
  void DontDestroyOnLoad();

  // Rect transform.
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
  // The rectangle's size (resolving stretched anchors against the parent).
  Vec2 size() const;
  // Sets the size whatever the anchors (adjusts sizeDelta).
  void SetSize(Vec2 size);
  // The rectangle in local space (origin at the pivot).
  Rect rect() const;

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e) { localEuler_ = e; }

  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Vec3 worldPosition() const;
  void SetWorldPosition(Vec3 p);
  // The four corners of the rectangle in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 out[4]) const;
  bool ContainsWorldPoint(Vec2 p) const;

 private:
  friend class Engine;
  friend class Component;
  void SetLiveRecursive(bool live);
  void ActivateComponents(bool live);
  void SetWorld(Engine* world);
  void MarkDestroyed();
  Vec2 AnchorReference() const;
  Vec2 ParentSize() const;
  Rect ParentRect() const;

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Engine* world_ = nullptr;  // set on the roots of the running world and their subtrees
  bool activeSelf_ = true;
  bool live_ = false;
  bool destroyed_ = false;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
  float localZ_ = 0;
  Vec3 localScale_{1, 1, 1};
  Vec3 localEuler_{};
};

}  // namespace engine

template <class T>
T* engine::Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}
