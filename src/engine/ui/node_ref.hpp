#pragma once
// A control's reference to another node: given by a template as a path of child names below the
// control's node ("Viewport/Content", "." for the node itself), or set from code. A copy made when a
// subtree is instantiated points at the matching node of the new subtree: a reference inside the subtree
// is found again there by its place in the tree, one outside the subtree stays where it was. A reference
// to a destroyed node reads as null.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/properties.hpp"
#include "engine/resources/require_child.hpp"

namespace engine {

class NodeRef {
 public:
  NodeRef() = default;
  explicit NodeRef(std::string path) : path_(std::move(path)) {}
  NodeRef(const NodeRef& other);
  NodeRef& operator=(const NodeRef& other);

  // A new path; the node is looked up again on the next Resolve. Empty: no reference.
  void SetPath(std::string path);
  const std::string& path() const { return path_; }
  // A template or code named the target (a path, or a node set): a missing one is then an error.
  bool named() const { return named_; }
  // Points at a node directly (null clears the reference); `owner` is the control's node.
  void Set(const Node* owner, Node* node);

  // The node: the one set, else the one at the path below `owner` (kept once found). Null when there is
  // none; a path that names no node is reported once as a load error when `report` is set and the owner
  // is in the running world (before that its tree may still be being built).
  Node* Resolve(const Node* owner, bool report = true);
  // A component of the resolved node; a node without one is reported once as a load error.
  template <class T>
  T* ResolveComponent(const Node* owner, bool report = true) {
    Node* n = Resolve(owner, report);
    T* c = n ? n->template GetComponent<T>() : nullptr;
    if (n && !c && report && !reportedComponent_ && owner->isLive()) {
      ReportMissingReference(owner, path_.empty() ? std::string_view{} : std::string_view(path_),
                             ComponentClassName(typeid(T)));
      reportedComponent_ = true;
    }
    return c;
  }
  // The node as last resolved or set (no lookup); null when unset or destroyed.
  Node* get() const;

 private:
  std::string path_;
  Node* node_ = nullptr;
  std::weak_ptr<void> life_;
  const Node* owner_ = nullptr;
  std::vector<int> indices_;  // a copy's way down from its owner (child indices)
  bool named_ = false;
  bool reported_ = false;
  bool reportedComponent_ = false;
};

// A reference property: a template gives the path ("" for none).
void ReadProperty(const PropertyReader& in, std::string_view key, NodeRef& ref);

// Two references are the same property when they name the same path.
template <>
struct PropertyValue<NodeRef> {
  static bool Same(const NodeRef& a, const NodeRef& b) {
    return a.path() == b.path() && a.named() == b.named();
  }
};

}  // namespace engine
