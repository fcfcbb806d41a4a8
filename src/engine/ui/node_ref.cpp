#include "engine/ui/node_ref.hpp"

#include <algorithm>

namespace engine {
namespace {

// Child indices from `owner` down to `node`; false when `node` is not `owner` or below it.
bool IndexPath(const Node* owner, const Node* node, std::vector<int>& out) {
  out.clear();
  for (const Node* n = node; n; n = n->parent()) {
    if (n == owner) {
      std::reverse(out.begin(), out.end());
      return true;
    }
    out.push_back(n->GetSiblingIndex());
  }
  out.clear();
  return false;
}

}  // namespace

NodeRef::NodeRef(const NodeRef& other) : path_(other.path_), named_(other.named_) {
  Node* target = other.get();
  if (!target) return;
  if (other.owner_ && IndexPath(other.owner_, target, indices_)) return;  // found again in the copy
  node_ = target;  // outside the copied subtree: the copy shares it
  life_ = other.life_;
}

NodeRef& NodeRef::operator=(const NodeRef& other) {
  if (this != &other) {
    NodeRef copy(other);
    path_ = std::move(copy.path_);
    named_ = copy.named_;
    node_ = copy.node_;
    life_ = std::move(copy.life_);
    owner_ = nullptr;
    indices_ = std::move(copy.indices_);
    reported_ = reportedComponent_ = false;
  }
  return *this;
}

void NodeRef::SetPath(std::string path) {
  path_ = std::move(path);
  named_ = !path_.empty();
  node_ = nullptr;
  life_.reset();
  indices_.clear();
  reported_ = reportedComponent_ = false;
}

void NodeRef::Set(const Node* owner, Node* node) {
  owner_ = owner;
  node_ = node;
  named_ = node != nullptr;
  life_ = node ? node->LifeToken() : std::weak_ptr<void>{};
  indices_.clear();
  reported_ = reportedComponent_ = false;
}

Node* NodeRef::get() const {
  return node_ && !life_.expired() ? node_ : nullptr;
}

Node* NodeRef::Resolve(const Node* owner, bool report) {
  if (Node* n = get()) return n;
  if (!owner) return nullptr;
  Node* found = nullptr;
  if (!indices_.empty()) {
    const Node* n = owner;
    for (int i : indices_) n = n ? n->child(static_cast<size_t>(i)) : nullptr;
    found = const_cast<Node*>(n);
    indices_.clear();
  } else if (path_ == ".") {
    found = const_cast<Node*>(owner);
  } else if (!path_.empty()) {
    found = owner->Find(path_);
    // Only a tree in the running world is complete: before that a missing child may still come.
    if (!found && report && !reported_ && owner->isLive()) {
      ReportMissingReference(owner, path_, {});
      reported_ = true;
    }
  }
  if (found) {
    bool named = named_;  // finding the node does not name it
    Set(owner, found);
    named_ = named;
  }
  return found;
}

void ReadProperty(const PropertyReader& in, std::string_view key, NodeRef& ref) {
  if (!in.Has(key)) return;
  std::string path = ref.path();
  in.Read(key, path);  // a value that is not a text is reported and keeps the reference
  ref.SetPath(path);
}

}  // namespace engine
