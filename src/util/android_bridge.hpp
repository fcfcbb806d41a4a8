#pragma once
// The game's way to the Android side: classes by their Android name. On the desktop the bridge holds
// stand-ins for the product's own Android classes (WebViewPlugin, MyApplication) and has no activity, so
// the standard Android calls (the telephony id) fail, logged, and give nothing.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "util/android_java_class.hpp"

class AndroidBridge {
 public:
  static AndroidBridge& Get();

  // The class of that name; null (logged unless quiet) when this platform has none.
  std::shared_ptr<AndroidJavaClass> FindClass(std::string_view name, bool quiet = false) const;
  void RegisterClass(std::shared_ptr<AndroidJavaClass> javaClass);

  // The running activity (null on the desktop).
  std::shared_ptr<AndroidJavaObject> CurrentActivity() const;
  void SetCurrentActivity(std::shared_ptr<AndroidJavaObject> activity);

  // The app came back to the foreground: tells MyApplication's listener. Any thread.
  bool NotifyForeground();

  // Back to the desktop stand-ins as at start-up (fresh objects, no listeners, no activity).
  void Reset();

 private:
  AndroidBridge();
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<AndroidJavaClass>, std::less<>> classes_;
  std::shared_ptr<AndroidJavaObject> activity_;
};
