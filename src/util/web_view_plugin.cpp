/*
 * Counts each rating request and passes it to the registered listeners, whether it comes from C++
 * or by method name through Invoke.
 */
#include "util/web_view_plugin.hpp"

#include "engine/core/log.hpp"
#include "util/android_bridge.hpp"

std::shared_ptr<WebViewPlugin> WebViewPlugin::Current() {
  // Null both when the bridge finds no such class and when the object it holds is of another type.
  return std::dynamic_pointer_cast<WebViewPlugin>(AndroidBridge::Get().FindClass(kJavaName, /*quiet=*/true));
}

void WebViewPlugin::ShowComment() {
  std::vector<std::function<void()>> listeners;
  {
    std::lock_guard lock(mutex_);
    ++requested_;
    // Copied under the lock and called after it is released, so a listener may add or remove
    // listeners without deadlocking. One removed after the copy still gets this call.
    for (auto& [id, l] : listeners_) listeners.push_back(l);
  }
  engine::Log::Info("WebViewPlugin.ShowComment: rating prompt requested");
  for (auto& l : listeners) l();
}

int WebViewPlugin::AddRatingPromptListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
  int id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void WebViewPlugin::RemoveRatingPromptListener(int id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

int WebViewPlugin::ratingPromptsRequested() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

std::optional<AndroidValue> WebViewPlugin::Invoke(std::string_view method,
                                                  const std::vector<AndroidValue>& args) {
  if (method == "ShowComment" && args.empty()) {
    ShowComment();
    return AndroidValue{};
  }
  return std::nullopt;
}

std::optional<AndroidValue> WebViewPlugin::InvokeStatic(std::string_view method,
                                                        const std::vector<AndroidValue>& args) {
  // shared_from_this needs the plug-in to be owned by a shared_ptr already.
  if (method == "getInstance" && args.empty()) return AndroidValue{shared_from_this()};
  return std::nullopt;
}
