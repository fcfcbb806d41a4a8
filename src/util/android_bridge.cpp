/*
 * Keeps one shared table from Android class name to the object that answers for it, plus the
 * current activity, both guarded by mutex_. Lookups hand out shared pointers, so a class found
 * before a Reset stays alive while its caller holds it.
 */
#include "util/android_bridge.hpp"

#include "engine/core/log.hpp"
#include "util/my_application.hpp"
#include "util/web_view_plugin.hpp"

AndroidBridge& AndroidBridge::Get() {
  static AndroidBridge bridge;
  return bridge;
}

AndroidBridge::AndroidBridge() {
  Reset();
}

void AndroidBridge::Reset() {
  // After the swap this map holds the old classes. It is declared before the lock guard, so they
  // are released only once the mutex is free.
  std::map<std::string, std::shared_ptr<AndroidJavaClass>, std::less<>> fresh;
  for (std::shared_ptr<AndroidJavaClass> c :
       {std::shared_ptr<AndroidJavaClass>(std::make_shared<WebViewPlugin>()),
        std::shared_ptr<AndroidJavaClass>(std::make_shared<MyApplication>())})
    fresh.emplace(c->className(), c);
  std::lock_guard lock(mutex_);
  classes_.swap(fresh);
  activity_.reset();
}

std::shared_ptr<AndroidJavaClass> AndroidBridge::FindClass(std::string_view name, bool quiet) const {
  {
    std::lock_guard lock(mutex_);
    if (auto it = classes_.find(name); it != classes_.end()) return it->second;
  }
  if (!quiet) engine::Log::Error("Android bridge: no class " + std::string(name) + " on this platform");
  return nullptr;
}

void AndroidBridge::RegisterClass(std::shared_ptr<AndroidJavaClass> javaClass) {
  if (!javaClass) return;
  std::lock_guard lock(mutex_);
  // std::move is only a cast here: the assignment empties javaClass after className() has been
  // read. An entry of the same name is replaced.
  classes_[javaClass->className()] = std::move(javaClass);
}

std::shared_ptr<AndroidJavaObject> AndroidBridge::CurrentActivity() const {
  std::lock_guard lock(mutex_);
  return activity_;
}

void AndroidBridge::SetCurrentActivity(std::shared_ptr<AndroidJavaObject> activity) {
  std::lock_guard lock(mutex_);
  activity_ = std::move(activity);
}

bool AndroidBridge::NotifyForeground() {
  auto app = std::dynamic_pointer_cast<MyApplication>(FindClass(MyApplication::kJavaName, /*quiet=*/true));
  // FindClass has already released the mutex, so whatever this call runs can use the bridge again
  // without deadlock.
  return app && app->NotifyForeground();
}
