#pragma once
// The claimed promotion: the new portrait and rank plaque, revealed by a timed sequence, and a confirm
// button that runs the record's confirm (Main::Upgrade: every portrait part advances with its steam).
// Shown with the main screen's CongratulationsWindowData. Times from the showing:
//   0.3 s  Title grows to full size (0.25 s)
//   0.6, 0.9, 1.2, 1.5 s  title character i appears: from scale 3 and half opacity to 1 (0.25 s)
//   1.8 s  Title pulses: 1.2 and back to 1 (0.25 s each)
//   2.3 s  levelupring shows and turns clockwise (one turn in kRingTurn, until the window closes);
//          CharacterContent and ConfirmBtn grow (0.25 s, back-out); then levelupstars
// Nodes, found in Awake (below "WindowContent"):
//   "ConfirmBtn" (Button), "CharacterContent", "CharacterContent/Character_body",
//   "CharacterContent/Character_head", "CharacterContent/Fame" (Images), "CharacterContent/Fame/FameName"
//   (Text, optional), "Title", "Title/Congratulations" (its children: the title character images, each
//   with an optional Text child), "levelupring", "levelupstars".
#include <vector>

#include "engine/tween/sequence.hpp"
#include "windows/congratulations_window_data.hpp"
#include "windows/window_base.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class CongratulationsWindow : public engine::ComponentT<CongratulationsWindow, WindowBase> {
 public:
  static constexpr float kStep = 0.3f;
  static constexpr float kGrow = 0.25f;
  static constexpr float kHalfAlpha = 127.f / 255.f;
  static constexpr float kRingTurn = 6.f;  // seconds per turn of the ring of light

  CongratulationsWindow() = default;

  void Awake() override;
  void OnInit() override;
  void OnShow() override;
  void OnShow(const UIEventData& data) override;
  void OnHide() override;

  // Everything back to its state before the sequence.
  void Reset();
  // The record's confirm, then the effects and the window hidden.
  void CloseHandler();

  engine::Button* ConfirmBtn = nullptr;
  engine::Image* Character_head = nullptr;
  engine::Image* Character_body = nullptr;
  engine::Image* Fame = nullptr;
  engine::Text* FameName = nullptr;
  std::vector<engine::Image*> Congratulations;
  engine::Node* Title = nullptr;
  engine::Node* CharacterContent = nullptr;
  engine::Node* levelupring = nullptr;
  engine::Node* levelupstars = nullptr;
  float wait = kStep;
  engine::Sequence Anim;
  const CongratulationsWindowData* congratulationsWindowData = nullptr;

 private:
  // The pictures of the rank reached, the reset and the sequence started.
  void Begin();
  engine::Task CongratulationsTask();
  void StopSequence();
  std::vector<engine::Text*> letters_;  // the text on each title character, faded with it
  engine::TaskHandle task_;
  engine::TweenHandle ringSpin_;
};
