#pragma once
// The exam's autoplay bot for headless runs and demos: it taps a candidate of the question on screen,
// through the engine's input like a player's finger.
//
//   while (!ExamAutoplay::Ready()) engine.Step(dt);
//   ExamAutoplay::Answer(true);   // the tap lands in the next frame
#include <functional>
#include <string>

class ExamAutoplay {
 public:
  ExamAutoplay() = delete;

  // A question is on screen, takes an answer, and its buttons have grown to full size.
  static bool Ready();
  // Taps the right candidate (or a wrong one). False, tapping nothing, when not Ready.
  static bool Answer(bool right);
  // For a script command: runs frames with `step` until a question takes an answer (at most `timeout`
  // seconds of `frameStep` frames), taps, and runs one more frame so the tap lands. Returns "" on
  // success, else what went wrong.
  //   runner.AddCommand("exam-answer", [&](const std::string& arg) {
  //     return ExamAutoplay::AnswerWhenReady(arg != "wrong", [&] { runner.RunFrames(1); },
  //                                          runner.frameStep(), 5.f);
  //   });
  static std::string AnswerWhenReady(bool right, const std::function<void()>& step, float frameStep,
                                     float timeout);
  // The 1-based number of the candidate the bot would tap; 0 when there is no question.
  static int Pick(bool right);
};
