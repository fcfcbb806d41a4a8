#pragma once
// A pointer to a node or a component that takes the object's life token when it is made and checks it
// whenever it is read: once the object has been freed it reads as null, so a queue kept across frames
// (pending starts, destroy queues, a press in progress, the idle instances of a pool) never touches a
// dead object. It does not keep the object alive, and a destroyed object that has not been freed yet
// (destruction is deferred to the end of the frame) still reads as itself: ask isDestroyed() for that.
//
//   engine::LivePtr<engine::Node> target = node;   // the token is taken here
//   ...
//   if (engine::Node* n = target.get()) n->SetActive(false);
#include <memory>

namespace engine {

template <class T>
class LivePtr {
 public:
  LivePtr() = default;
  LivePtr(T* object)  // NOLINT: implicit, so a queue takes raw pointers as they come
      : ptr_(object) {
    if (object) life_ = object->LifeToken();
  }

  // The object, or null once it has been freed (or when none was given).
  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when a live object was given and has been freed since.
  bool expired() const { return ptr_ && life_.expired(); }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  // Comparisons go by the live object: a freed one equals nothing but null, even when its address has
  // been reused by a new object.
  friend bool operator==(const LivePtr& a, const LivePtr& b) { return a.get() == b.get(); }
  friend bool operator==(const LivePtr& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
