#pragma once
// The exam's autoplay bot for headless runs and demos: it taps a candidate of the question on screen,
// through the engine's input like a player's finger.
//
//   while (!ExamAutoplay::Ready()) engine.Step(dt);
//   ExamAutoplay::Answer(true);   // the tap lands in the next frame
#include <string>

class ExamAutoplay {
 public:
  ExamAutoplay() = delete;

  // A question is on screen, takes an answer, and its buttons have grown to full size.
  static bool Ready();
  // Taps the right candidate (or a wrong one). False, tapping nothing, when not Ready.
  static bool Answer(bool right);
  // The 1-based number of the candidate the bot would tap; 0 when there is no question.
  static int Pick(bool right);
};
