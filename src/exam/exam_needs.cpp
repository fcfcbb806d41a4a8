#include "exam/exam_needs.hpp"

#include "engine/core/log.hpp"
#include "util/service.hpp"

namespace {

// The answer outside an assembled game: every call is a wiring fault of the caller.
class UnassembledExam final : public ExamNeeds {
 public:
  void OpenExamGameScene() override { Fault("OpenExamGameScene"); }
  void CloseExamGameScene() override { Fault("CloseExamGameScene"); }
  void ShowRewardVideo(const std::string& key, std::function<void()>) override {
    Fault("ShowRewardVideo " + key);
  }

 private:
  static void Fault(const std::string& call) {
    engine::Log::Error("[Exam] the game is not assembled: " + call);
  }
};

}  // namespace

ExamNeeds& ExamNeeds::Get() {
  static UnassembledExam unassembled;
  ExamNeeds* provided = Service<ExamNeeds>::Find();
  return provided ? *provided : unassembled;
}
