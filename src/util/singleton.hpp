#pragma once
// A plain single instance: Instance() creates T with its default constructor the first time and returns
// the same object for the rest of the run. ResetInstance() drops it, so every test starts afresh.
//
//   class NetManager : public korvex::Singleton<NetManager> { ... };
//   NetManager::Instance().Send(...);
#include <memory>
#include <mutex>

namespace korvex {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    std::lock_guard guard(mutex_);
    if (!instance) instance.reset(new T());  // T may keep its constructor private and befriend the base
    return *instance;
  }
  static bool HasInstance() {
    std::lock_guard guard(mutex_);
    return instance != nullptr;
  }
  static void ResetInstance() {
    std::unique_ptr<T> old;
    {
      std::lock_guard guard(mutex_);
      old = std::move(instance);
    }
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static inline std::unique_ptr<T> instance;

 private:
  static inline std::recursive_mutex mutex_;  // a constructor may reach other singletons
};

}  // namespace korvex
