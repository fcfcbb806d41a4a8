#pragma once
// One candidate button of the exam: its character and its 1-based number `id`; a tap hands the number to
// the action given at Init (the exam's choice handler).
//
// Template (in resources/UI/Panels/ExamScene.json): the node with a Button and this component, and the
// child "word" (Text). Property: "id" (1 for the first button, 2 for the second).
#include <functional>
#include <string>

#include "engine/core/component.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Choice : public engine::ComponentT<Choice> {
 public:
  Choice() = default;

  static constexpr auto Properties() { return std::tuple{engine::Property("id", &Choice::id)}; }
  void Awake() override;

  // Stores the action and connects the button to it (once; a second Init replaces the action).
  void Init(std::function<void(int)> action);
  void OnFill(const std::string& text);
  // Clears the text.
  void Rest();

  engine::Text* word = nullptr;
  engine::Button* Click = nullptr;
  int id = 0;
  std::function<void(int)> call;

 private:
  void EnsureRefs();
  bool bound_ = false;
  bool connected_ = false;
};
