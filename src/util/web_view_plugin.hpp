#pragma once
// The desktop stand-in of "cn.korvex.game.android.WebViewPlugin". getInstance() returns the plug-in
// (this object); ShowComment() asks for the app-rating prompt: on the desktop it logs the request and
// tells the listeners, and the UI layer shows its small in-game dialog from there.
#include <functional>
#include <map>
#include <mutex>

#include "util/android_java_class.hpp"

class WebViewPlugin : public AndroidJavaClass {
 public:
  static constexpr const char* kJavaName = "cn.korvex.game.android.WebViewPlugin";
  WebViewPlugin() : AndroidJavaClass(kJavaName) {}

  // The plug-in the bridge currently holds (null on a platform without it).
  static std::shared_ptr<WebViewPlugin> Current();

  void ShowComment();
  int AddRatingPromptListener(std::function<void()> listener);
  void RemoveRatingPromptListener(int id);
  int ratingPromptsRequested() const;

 protected:
  std::optional<AndroidValue> Invoke(std::string_view method, const std::vector<AndroidValue>& args) override;
  std::optional<AndroidValue> InvokeStatic(std::string_view method,
                                           const std::vector<AndroidValue>& args) override;

 private:
  mutable std::mutex mutex_;
  std::map<int, std::function<void()>> listeners_;
  int nextId_ = 1;
  int requested_ = 0;
};
