#pragma once
// One palace-exam question of the question file "examsNew" (see TempExams).
#include <string>
#include <vector>

#include "engine/resources/json_record.hpp"

namespace Template::TemplateData {

struct TempExam {
  int id = 0;                      // dictionary id of the idiom asked
  int answer = 1;                  // 1-based position (1 … 4) of the blanked character
  std::vector<std::string> iword;  // the choices in button order (button k shows element k - 1)
  int iright = 1;                  // 1-based index into iword of the right choice
  JSON_FIELDS(TempExam, id, answer, iword, iright)
};

}  // namespace Template::TemplateData
