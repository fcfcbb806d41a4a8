/*
 * Keeps one listener behind a mutex; the bridge sets it by method name through InvokeStatic, and
 * NotifyForeground calls it.
 */
#include "util/my_application.hpp"

#include "engine/core/log.hpp"

void MyApplication::setStateListener(std::shared_ptr<ApplicationStateListener> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

bool MyApplication::NotifyForeground() {
  std::shared_ptr<ApplicationStateListener> listener;
  {
    // Only the copy is made under the lock. onForeground then runs unlocked, so it may call
    // setStateListener without deadlocking, and the copy keeps the listener alive if it is
    // replaced meanwhile.
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (!listener) return false;
  listener->onForeground();
  return true;
}

std::shared_ptr<ApplicationStateListener> MyApplication::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

std::optional<AndroidValue> MyApplication::InvokeStatic(std::string_view method,
                                                        const std::vector<AndroidValue>& args) {
  if (method != "setStateListener" || args.size() != 1) return std::nullopt;
  const auto* proxy = std::get_if<std::shared_ptr<AndroidJavaProxy>>(&args[0]);
  auto listener = proxy ? std::dynamic_pointer_cast<ApplicationStateListener>(*proxy) : nullptr;
  if (!listener) {
    engine::Log::Error(std::string("Android bridge: ") + kJavaName + ".setStateListener needs an " +
                       ApplicationStateListener::kJavaName);
    // An empty value marks the call as handled, unlike the nullopt for an unmatched name or
    // argument count.
    return AndroidValue{};
  }
  setStateListener(std::move(listener));
  return AndroidValue{};
}
