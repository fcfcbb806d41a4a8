#pragma once
// "cn.korvex.game.android.ApplicationStateListener": told each time the app comes back to the
// foreground. onForeground arrives on another thread; an implementation only posts work to the main
// thread (engine::Engine::Post).
#include "util/android_java_proxy.hpp"

class ApplicationStateListener : public AndroidJavaProxy {
 public:
  static constexpr const char* kJavaName = "cn.korvex.game.android.ApplicationStateListener";
  ApplicationStateListener() : AndroidJavaProxy(kJavaName) {}
  virtual void onForeground() = 0;
};
