#pragma once
// What passes between the game and the Android side: nothing (a void result), a bool, a number, a text,
// an Android-side object, or an object of the game that implements an Android interface.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

class AndroidJavaObject;
class AndroidJavaProxy;

using AndroidValue = std::variant<std::monostate, bool, int64_t, double, std::string,
                                  std::shared_ptr<AndroidJavaObject>, std::shared_ptr<AndroidJavaProxy>>;
