/*
 * Plays the exam by reading ExamManager::Instance and tapping a button's node through the engine.
 * Ready decides whether a tap may happen, Pick turns right or wrong into a candidate number, and
 * Answer taps the button with that id.
 */
#include "exam/exam_autoplay.hpp"

#include "engine/core/engine.hpp"
#include "exam/choice.hpp"
#include "exam/exam_manager.hpp"

bool ExamAutoplay::Ready() {
  ExamManager* exam = ExamManager::Instance;
  if (!exam || !exam->CanChoose() || !exam->curExam) return false;
  // CanChoose turns true while the buttons still have scale 0, so the bot also waits for them to
  // grow; 0.999 leaves room for rounding.
  for (Choice* choice : exam->choices)
    if (choice->node()->localScale().x < 0.999f || !choice->node()->activeInHierarchy()) return false;
  return true;
}

int ExamAutoplay::Pick(bool right) {
  ExamManager* exam = ExamManager::Instance;
  if (!exam || !exam->curExam) return 0;
  const int iright = exam->curExam->iright;
  if (right) return iright;
  const int count = static_cast<int>(exam->curExam->iword.size());
  for (int id = 1; id <= count; ++id)
    if (id != iright) return id;
  return 0;
}

bool ExamAutoplay::Answer(bool right) {
  engine::Engine* world = engine::Engine::Current();
  if (!world || !Ready()) return false;
  const int id = Pick(right);
  for (Choice* choice : ExamManager::Instance->choices)
    if (choice->id == id) return world->TapNode(choice->node());
  return false;
}

std::string ExamAutoplay::AnswerWhenReady(bool right, const std::function<void()>& step, float frameStep,
                                          float timeout) {
  if (!ExamManager::Instance) return "there is no exam screen";
  if (!step || frameStep <= 0) return "no way to run frames";
  // Time is counted in frameStep units, not read from a clock; with a step of 0 the loop could not
  // time out.
  for (float waited = 0; !Ready(); waited += frameStep) {
    if (waited > timeout) return "no question took an answer within the time allowed";
    step();
  }
  if (!Answer(right)) return "the candidate could not be tapped";
  step();
  return {};
}
