#pragma once
// Registers the exam's components with the class registry, module "exam", so that templates can attach
// them by name: "ExamManager", "ExamGrid", "Choice", "EmperorManager", "ExamScene", "ExamBtn",
// "TipsWindow".
namespace engine {
class ClassRegistry;
}

void RegisterExamClasses(engine::ClassRegistry& registry);
