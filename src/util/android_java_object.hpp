#pragma once
// An object of the Android side, reached by method name the way the game's bridge calls it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/android_value.hpp"

class AndroidJavaObject : public std::enable_shared_from_this<AndroidJavaObject> {
 public:
  explicit AndroidJavaObject(std::string className) : className_(std::move(className)) {}
  virtual ~AndroidJavaObject() = default;
  const std::string& className() const { return className_; }

  // Calls a method; its result (monostate for a void method), or nullopt, logged, when the object has no
  // such method or the call failed.
  std::optional<AndroidValue> Call(std::string_view method, const std::vector<AndroidValue>& args = {});
  // The same, expecting an object or a text back.
  std::shared_ptr<AndroidJavaObject> CallObject(std::string_view method,
                                                const std::vector<AndroidValue>& args = {});
  std::optional<std::string> CallString(std::string_view method, const std::vector<AndroidValue>& args = {});

 protected:
  // What a desktop stand-in answers; nullopt for a method it does not have.
  virtual std::optional<AndroidValue> Invoke(std::string_view method, const std::vector<AndroidValue>& args);

 private:
  std::string className_;
};
