#pragma once
// KorvexGames::Singleton::SingletonComponent<T>: a scene component with one instance, found or created on
// demand.
//
//   class AdManager : public KorvexGames::Singleton::SingletonComponent<AdManager> {
//     void Awake() override {
//       SingletonComponent::Awake();   // registers this one, or destroys it when another exists
//       if (!IsInstance()) return;
//       ...
//     }
//   };
//
// Instance() (the same as CreateInstance()) returns the registered instance, else a live T of the running
// scenes, else creates a node named after T's class under the persistent root and adds a T. A T that wakes
// up while another is registered destroys itself. ResetInstance() forgets the instance, for tests.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/log.hpp"
#include "util/singleton_support.hpp"

namespace KorvexGames::Singleton {

template <class T>
class SingletonComponent : public engine::ComponentT<T> {
 public:
  static T* Instance() { return CreateInstance(); }

  static T* CreateInstance() {
    if (Alive()) return instance;
    auto found = korvex::detail::FindLiveComponents<T>();
    if (!found.empty()) {
      Take(found.front());
      return instance;
    }
    std::string className = korvex::detail::SimpleClassName(typeid(T));
    engine::Log::Info("Create singleton object: " + className);
    if (engine::Node* node = korvex::detail::CreatePersistentNode(className)) {
      T* created = node->AddComponent<T>();
      // Its Awake registered it; take it as well should a derived Awake not have passed through ours.
      if (!Alive() && created && !created->isDestroyed()) Take(created);
    }
    if (!Alive()) {
      std::string fullName = korvex::detail::FullClassName(typeid(T));
      engine::Log::Warning("Can't find singleton object: " + fullName);
      engine::Log::Error("Can't create singleton object: " + fullName);
      return nullptr;
    }
    return instance;
  }

  static bool IsInstantiated() { return Alive(); }

  static void ResetInstance() {
    instance = nullptr;
    token.reset();
  }

  // Whether this component is the registered instance.
  bool IsInstance() const { return Alive() && instance == static_cast<const T*>(this); }

 protected:
  // The creation hook: the first becomes the instance and survives scene changes; a later one goes.
  void Awake() override {
    if (!Alive()) {
      Take(static_cast<T*>(this));
      this->node()->DontDestroyOnLoad();
    } else if (instance != static_cast<T*>(this)) {
      this->Destroy();
    }
  }

  static inline T* instance = nullptr;

 private:
  static bool Alive() { return instance && !token.expired() && !instance->isDestroyed(); }
  static void Take(T* component) {
    instance = component;
    token = component ? component->LifeToken() : std::weak_ptr<void>();
  }
  static inline std::weak_ptr<void> token;
};

}  // namespace KorvexGames::Singleton
