#pragma once
// An Android-side class: its static methods, by name. A class is an object too (its instance methods
// are those of the class object), which lets a desktop stand-in be one object.
#include "util/android_java_object.hpp"

class AndroidJavaClass : public AndroidJavaObject {
 public:
  using AndroidJavaObject::AndroidJavaObject;

  // Calls a static method; nullopt, logged, when the class has none of that name.
  std::optional<AndroidValue> CallStatic(std::string_view method, const std::vector<AndroidValue>& args = {});
  std::shared_ptr<AndroidJavaObject> CallStaticObject(std::string_view method,
                                                      const std::vector<AndroidValue>& args = {});

 protected:
  virtual std::optional<AndroidValue> InvokeStatic(std::string_view method,
                                                   const std::vector<AndroidValue>& args);
};
