#pragma once
// The desktop stand-in of "cn.korvex.game.android.MyApplication": setStateListener(listener) keeps one
// ApplicationStateListener for the rest of the run, and NotifyForeground() (the window regaining focus)
// tells it. NotifyForeground may come from any thread.
#include <mutex>

#include "util/android_java_class.hpp"
#include "util/application_state_listener.hpp"

class MyApplication : public AndroidJavaClass {
 public:
  static constexpr const char* kJavaName = "cn.korvex.game.android.MyApplication";
  MyApplication() : AndroidJavaClass(kJavaName) {}

  void setStateListener(std::shared_ptr<ApplicationStateListener> listener);
  // Calls the listener's onForeground; false when none is registered.
  bool NotifyForeground();
  std::shared_ptr<ApplicationStateListener> listener() const;

 protected:
  std::optional<AndroidValue> InvokeStatic(std::string_view method,
                                           const std::vector<AndroidValue>& args) override;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<ApplicationStateListener> listener_;
};
