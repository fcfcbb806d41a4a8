#pragma once
// The exam's entry button on the main screen: a tap opens the exam screen. The component sits on the
// button's node (or on a parent of it, with the button as its child "Btn").
#include "engine/core/component.hpp"

namespace engine {
class Button;
}

class ExamBtn : public engine::ComponentT<ExamBtn> {
 public:
  ExamBtn() = default;

  void Awake() override;
  void Start() override;
  void ExamBtnHandler();

  engine::Button* Btn = nullptr;
};
