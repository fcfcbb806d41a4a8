/*
 * Links the sources of one thread into a stack through the objects themselves, so scopes on a
 * thread must end in reverse order of creation.
 */
#include "engine/core/json_source.hpp"

namespace engine {
namespace {
thread_local const ScopedJsonSource* gInnermost = nullptr;
}  // namespace

ScopedJsonSource::ScopedJsonSource(std::string source) : source_(std::move(source)), outer_(gInnermost) {
  gInnermost = this;
}

ScopedJsonSource::~ScopedJsonSource() {
  gInnermost = outer_;
}

const std::string& ScopedJsonSource::Current() {
  static const std::string kNone = "json";
  return gInnermost ? gInnermost->source_ : kNone;
}

}  // namespace engine
