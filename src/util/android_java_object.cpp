/*
 * Routes calls by method name to the virtual Invoke and turns a missing answer into a log line.
 * CallObject and CallString build on Call and then check which alternative the variant holds, so a
 * wrong result type is logged separately from a missing method.
 */
#include "util/android_java_object.hpp"

#include "engine/core/log.hpp"

// The base class knows no methods, so a subclass that does not override this has each call logged
// as missing.
std::optional<AndroidValue> AndroidJavaObject::Invoke(std::string_view, const std::vector<AndroidValue>&) {
  return std::nullopt;
}

std::optional<AndroidValue> AndroidJavaObject::Call(std::string_view method,
                                                    const std::vector<AndroidValue>& args) {
  auto result = Invoke(method, args);
  if (!result)
    engine::Log::Error("Android bridge: " + className_ + " has no method " + std::string(method) +
                       " taking " + std::to_string(args.size()) + " argument(s)");
  return result;
}

std::shared_ptr<AndroidJavaObject> AndroidJavaObject::CallObject(std::string_view method,
                                                                 const std::vector<AndroidValue>& args) {
  auto result = Call(method, args);
  if (!result) return nullptr;
  // The second test also turns away a null object, so a non-null return can be used at once.
  if (auto* object = std::get_if<std::shared_ptr<AndroidJavaObject>>(&*result); object && *object)
    return *object;
  engine::Log::Error("Android bridge: " + className_ + "." + std::string(method) + " gave no object");
  return nullptr;
}

std::optional<std::string> AndroidJavaObject::CallString(std::string_view method,
                                                         const std::vector<AndroidValue>& args) {
  auto result = Call(method, args);
  if (!result) return std::nullopt;
  // An empty string still counts as text and is returned; a number is not converted but logged and
  // refused.
  if (auto* text = std::get_if<std::string>(&*result)) return *text;
  engine::Log::Error("Android bridge: " + className_ + "." + std::string(method) + " gave no text");
  return std::nullopt;
}
