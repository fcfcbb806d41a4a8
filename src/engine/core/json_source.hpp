#pragma once
// The source named in the reports of JSON reads that do not name one themselves: a template loader sets
// it around each component's Load ("UI/MainScene: Canvas/StartButton (Image)"), so that a component that
// reads its properties with engine::FromJson(j, props) reports where a bad value came from.
#include <string>
#include <string_view>

namespace engine {

class ScopedJsonSource {
 public:
  explicit ScopedJsonSource(std::string source);
  ~ScopedJsonSource();
  ScopedJsonSource(const ScopedJsonSource&) = delete;
  ScopedJsonSource& operator=(const ScopedJsonSource&) = delete;

  // The innermost source on this thread, or "json" outside any scope.
  static const std::string& Current();

 private:
  std::string source_;
  const ScopedJsonSource* outer_;
};

}  // namespace engine
