// The palace-exam questions ("examsNew"): read by the exam the way it wakes, and judged by the content
// checker against a small real dictionary.
#include <string>
#include <vector>

#include "content/content_check.hpp"
#include "exam/exam_manager.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ResourceRoot root;
  static const ContentCheck::Dictionary dictionary = [] {
    fuzz::QuietLog();
    std::vector<ContentViolation> ignored;
    return ContentCheck::CheckDictionary(fuzz::ReadFile(IDIOM_FUZZ_DIR "/data/idioms.json"), "idioms",
                                         ignored);
  }();
  const std::string_view text = fuzz::AsText(data, size);

  std::vector<ContentViolation> violations;
  ContentCheck::CheckExams(text, "examsNew", dictionary, violations);

  root.Write("examsNew.json", text);
  ExamManager exam;
  exam.LoadExams();
  // The exam asks only what it can show: the blank inside the idiom, the right choice among the choices.
  for (const ExamManager::TempExam& q : exam.exams.exams) {
    fuzz::Require(q.answer >= 1 && q.answer <= 4, "the blank inside the idiom");
    fuzz::Require(q.iright >= 1 && q.iright <= static_cast<int>(q.iword.size()), "the right choice exists");
    fuzz::Require(q.id >= 0, "an idiom id");
  }
  return 0;
}
