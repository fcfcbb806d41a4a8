#pragma once
// korvex::SingletonComponent<T>: a scene component with one instance, created under a lock and never
// again once the game is shutting down.
//
//   class RedManager : public korvex::SingletonComponent<RedManager> { ... };
//   if (RedManager* red = RedManager::Instance()) red->...;
//
// Instance() takes a live T from the running scenes, or creates "(singleton) <full name>" under the
// persistent root. A T waking up clears the quitting flag and a T (once awake) being destroyed sets it;
// after that, Instance() warns and returns null, so nothing is created again while the game tears down.
// A T that overrides Awake or OnDestroy calls the base's first. ResetInstance() forgets the instance and
// clears the flag, for tests that start a new game.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/core/log.hpp"
#include "util/singleton_support.hpp"

namespace korvex {

template <class T>
class SingletonComponent : public engine::ComponentT<T> {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      engine::Log::Warning("[Singleton] Instance '" + Name() +
                           "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard guard(lock);
    if (!Alive()) {
      instance = nullptr;
      auto found = detail::FindLiveComponents<T>();
      if (!found.empty()) {
        Take(found.front());
        if (found.size() > 1) {
          engine::Log::Error(
              "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
              "Reopening the scene might fix it.");
          return instance;
        }
      }
      if (!instance) {
        engine::Node* node = detail::CreatePersistentNode("(singleton) " + Name());
        if (!node) {
          engine::Log::Error("[Singleton] no running game to create '" + Name() + "' in");
          return nullptr;
        }
        Take(node->AddComponent<T>());
      }
    }
    return instance;
  }

  static void ResetInstance() {
    std::lock_guard guard(lock);
    instance = nullptr;
    token.reset();
    applicationIsQuitting = false;
  }

 protected:
  SingletonComponent() = default;
  // The creation and destruction hooks: a T that overrides them calls these first.
  void Awake() override { applicationIsQuitting = false; }
  void OnDestroy() override { applicationIsQuitting = true; }

  static inline T* instance = nullptr;
  static inline std::recursive_mutex lock;  // recursive: T's Awake may ask for Instance() again
  static inline std::atomic<bool> applicationIsQuitting{false};

 private:
  static std::string Name() { return detail::FullClassName(typeid(T)); }
  static bool Alive() { return instance && !token.expired() && !instance->isDestroyed(); }
  static void Take(T* component) {
    instance = component;
    token = component ? component->LifeToken() : std::weak_ptr<void>();
  }
  static inline std::weak_ptr<void> token;
};

}  // namespace korvex
