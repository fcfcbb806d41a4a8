/*
 * Binds the button in Awake so that Start can attach the click listener, which asks ExamNeeds to
 * open the exam screen.
 */
#include "exam/exam_btn.hpp"

#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "exam/exam_needs.hpp"

void ExamBtn::Awake() {
  Btn = node()->GetComponent<engine::Button>();
  if (!Btn) Btn = engine::RequireChild<engine::Button>(this, "Btn");
}

void ExamBtn::Start() {
  if (Btn) Btn->onClick.AddListener([this] { ExamBtnHandler(); });
}

void ExamBtn::ExamBtnHandler() {
  ExamNeeds::Get().OpenExamGameScene();
}
