#pragma once
// The question file "examsNew", a JSON text: {"exams": [{"id": 12, "answer": 3, "iword": ["马", "码"],
// "iright": 1}, ...]}, read by exact field name with the engine's JSON reader:
//
//   Template::TemplateData::TempExams exams;
//   engine::FromJsonText(*engine::Resources::LoadText("examsNew"), exams, "examsNew");
#include <vector>

#include "engine/resources/json_record.hpp"
#include "tables/temp_exam.hpp"

namespace Template::TemplateData {

struct TempExams {
  std::vector<TempExam> exams;
  JSON_FIELDS(TempExams, exams)
};

}  // namespace Template::TemplateData
