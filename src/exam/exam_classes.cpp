/*
 * Maps each exam component type to the name string that templates look up. The strings are
 * separate literals: renaming a C++ class leaves them as they are, and changing one breaks
 * templates that use it.
 */
#include "exam/exam_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "exam/choice.hpp"
#include "exam/emperor_manager.hpp"
#include "exam/exam_btn.hpp"
#include "exam/exam_grid.hpp"
#include "exam/exam_manager.hpp"
#include "exam/exam_scene.hpp"
#include "exam/tips_window.hpp"

void RegisterExamClasses(engine::ClassRegistry& registry) {
  registry.Register<ExamManager>("exam", "ExamManager");
  registry.Register<ExamGrid>("exam", "ExamGrid");
  registry.Register<Choice>("exam", "Choice");
  registry.Register<EmperorManager>("exam", "EmperorManager");
  registry.Register<ExamScene>("exam", "ExamScene");
  registry.Register<ExamBtn>("exam", "ExamBtn");
  registry.Register<TipsWindow>("exam", "TipsWindow");
}
