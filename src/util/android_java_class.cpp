/*
 * Adds static calls to an Android-side object in layers: a subclass answers InvokeStatic,
 * CallStatic logs when there was no answer, and CallStaticObject unwraps the answer to an object
 * pointer.
 */
#include "util/android_java_class.hpp"

#include "engine/core/log.hpp"

std::optional<AndroidValue> AndroidJavaClass::InvokeStatic(std::string_view,
                                                           const std::vector<AndroidValue>&) {
  return std::nullopt;
}

std::optional<AndroidValue> AndroidJavaClass::CallStatic(std::string_view method,
                                                         const std::vector<AndroidValue>& args) {
  auto result = InvokeStatic(method, args);
  // Only nullopt is a failure; the monostate of a void method passes through as a result.
  if (!result)
    engine::Log::Error("Android bridge: " + className() + " has no static method " + std::string(method) +
                       " taking " + std::to_string(args.size()) + " argument(s)");
  return result;
}

std::shared_ptr<AndroidJavaObject> AndroidJavaClass::CallStaticObject(std::string_view method,
                                                                      const std::vector<AndroidValue>& args) {
  auto result = CallStatic(method, args);
  // CallStatic has logged this case, so it is not logged again.
  if (!result) return nullptr;
  // A null pointer of the right type is refused just like a value of another type.
  if (auto* object = std::get_if<std::shared_ptr<AndroidJavaObject>>(&*result); object && *object)
    return *object;
  engine::Log::Error("Android bridge: " + className() + "." + std::string(method) + " gave no object");
  return nullptr;
}
