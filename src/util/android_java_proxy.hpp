#pragma once
// An object of the game handed to the Android side as an implementation of one of its interfaces.
#include <string>

class AndroidJavaProxy {
 public:
  explicit AndroidJavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
  virtual ~AndroidJavaProxy() = default;
  const std::string& javaInterface() const { return javaInterface_; }

 private:
  std::string javaInterface_;
};
