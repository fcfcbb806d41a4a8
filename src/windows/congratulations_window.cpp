/*
 * Plays the promotion reveal: Begin sets the pictures for the rank reached, Reset puts every
 * animated part in its hidden starting state, and a coroutine then brings the parts in one after
 * another. The coroutine ends by starting a tween sequence whose completion shows the ring, the
 * portrait and the confirm button. StopSequence ends all of this and runs both when the window
 * hides and before each new start, so two runs never overlap. Confirming calls the record's
 * callback and then hides the window.
 */
#include "windows/congratulations_window.hpp"

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic_tweens.hpp"
#include "player/main.hpp"
#include "player/upgrade_manager.hpp"
#include "windows/ui_manager.hpp"

void CongratulationsWindow::Awake() {
  WindowBase::Awake();
  ConfirmBtn = engine::RequireChild<engine::Button>(this, "WindowContent/ConfirmBtn");
  CharacterContent = engine::RequireChild(this, "WindowContent/CharacterContent");
  Character_body = engine::RequireChild<engine::Image>(this, "WindowContent/CharacterContent/Character_body");
  Character_head = engine::RequireChild<engine::Image>(this, "WindowContent/CharacterContent/Character_head");
  Fame = engine::RequireChild<engine::Image>(this, "WindowContent/CharacterContent/Fame");
  if (engine::Node* n = node()->Find("WindowContent/CharacterContent/Fame/FameName"))
    FameName = n->GetComponent<engine::Text>();
  Title = engine::RequireChild(this, "WindowContent/Title");
  levelupring = engine::RequireChild(this, "WindowContent/levelupring");
  levelupstars = engine::RequireChild(this, "WindowContent/levelupstars");
  Congratulations.clear();
  letters_.clear();
  if (engine::Node* row = engine::RequireChild(this, "WindowContent/Title/Congratulations")) {
    for (const auto& child : row->children()) {
      auto* image = child->GetComponent<engine::Image>();
      if (!image) continue;
      Congratulations.push_back(image);
      // One entry is pushed for each image, null when the character has no text, so letters_[i]
      // always belongs to Congratulations[i]. Reset and the coroutine index both lists together
      // and rely on equal lengths.
      letters_.push_back(child->GetComponentInChildren<engine::Text>(true));
    }
    if (Congratulations.size() != 4)
      engine::Log::Warningf(
          "[CongratulationsWindow] {} title characters under '{}' (the sequence shows four)",
          Congratulations.size(), row->Path());
  }
}

void CongratulationsWindow::OnInit() {
  if (ConfirmBtn) ConfirmBtn->onClick.AddListener([this] { CloseHandler(); });
}

void CongratulationsWindow::OnShow() {
  engine::Log::Warning("[CongratulationsWindow] shown without its record: confirming advances nothing");
  congratulationsWindowData = nullptr;
  Begin();
}

void CongratulationsWindow::OnShow(const UIEventData& data) {
  // Only the pointer is kept, so the record must stay alive until the player confirms. A record of
  // another type gives null, and CloseHandler then just closes the window.
  congratulationsWindowData = dynamic_cast<const CongratulationsWindowData*>(&data);
  Begin();
}

void CongratulationsWindow::Begin() {
  UpgradeManager* manager = UpgradeManager::Instance();
  if (manager && Main::instance) {
    const int reached = manager->GetCurLevelId(Main::instance->levelId);
    // With -1 there is no rank to show, and the pictures and the name stay as they were.
    if (reached != -1) {
      for (auto [image, set] : {std::pair{Character_head, UpgradeManager::kHeadSet},
                                {Character_body, UpgradeManager::kBodySet},
                                {Fame, UpgradeManager::kFameSet}}) {
        if (!image) continue;
        image->SetSprite(manager->GetUpgradeSprite(set, reached));
        // The head and body take the size of their new sprite, while the plaque keeps the size it
        // was laid out with.
        if (image != Fame) image->SetNativeSize();
      }
      if (FameName && reached < static_cast<int>(manager->FameObjects.size()))
        FameName->SetText(manager->FameObjects[reached]->fame);
    }
  }
  Reset();
  task_ = StartCoroutine(CongratulationsTask());
}

void CongratulationsWindow::OnHide() {
  StopSequence();
}

// Every tween target has to be covered here, because a tween left running would keep changing
// values that Reset has just written. The ring matters most, since its endless loop never finishes
// by itself.
void CongratulationsWindow::StopSequence() {
  StopCoroutine(task_);
  Anim.Kill();
  ringSpin_.Kill();
  for (engine::Node* n : {Title, CharacterContent, levelupring})
    if (n) engine::DOTween::Kill(n);
  if (ConfirmBtn) engine::DOTween::Kill(ConfirmBtn->node());
  // Each title character has up to three targets: the node for its scale, the image for its fade
  // and the letter for its own fade. Killing one does not stand in for the others.
  for (engine::Image* image : Congratulations) {
    engine::DOTween::Kill(image->node());
    engine::DOTween::Kill(image);
  }
  for (engine::Text* letter : letters_)
    if (letter) engine::DOTween::Kill(letter);
}

void CongratulationsWindow::Reset() {
  StopSequence();
  if (levelupring) {
    levelupring->SetActive(false);
    levelupring->SetLocalEulerAngles({0, 0, 0});
  }
  if (levelupstars) levelupstars->SetActive(false);
  if (CharacterContent) CharacterContent->SetLocalScale({0, 0, 0});
  if (ConfirmBtn) ConfirmBtn->node()->SetLocalScale({0, 0, 0});
  for (size_t i = 0; i < Congratulations.size(); ++i) {
    engine::Image* image = Congratulations[i];
    image->SetEnabled(false);
    image->node()->SetLocalScale({3, 3, 3});
    // White at half opacity is the start of the fade to 1. The letter gets the same alpha, so both
    // become solid together.
    image->SetColor({1, 1, 1, kHalfAlpha});
    if (engine::Text* letter = letters_[i]) {
      letter->SetEnabled(false);
      letter->SetAlpha(kHalfAlpha);
    }
  }
  if (Title) Title->SetLocalScale({0, 0, 0});
}

engine::Task CongratulationsWindow::CongratulationsTask() {
  co_await engine::WaitForSeconds{wait};
  if (Title) engine::DOScale(Title, 1.f, kGrow);
  // Characters start 0.3 s apart and grow for 0.25 s, so each is done 0.05 s before the next
  // begins. The pulse follows one wait after the last: four characters put it at 1.8 s, a fifth
  // would move it to 2.1 s.
  for (size_t i = 0; i < Congratulations.size(); ++i) {
    co_await engine::WaitForSeconds{wait};
    engine::Image* image = Congratulations[i];
    image->SetEnabled(true);
    engine::DOScale(image->node(), 1.f, kGrow);
    engine::DOFade(image, 1.f, kGrow);
    if (engine::Text* letter = letters_[i]) {
      letter->SetEnabled(true);
      engine::DOFade(letter, 1.f, kGrow);
    }
  }
  co_await engine::WaitForSeconds{wait};
  Anim = engine::DOTween::Sequence();
  // The link ties the sequence to this component, whose raw pointer the completion callback
  // captures.
  Anim.SetLink(this);
  if (Title) Anim.Append(engine::DOScale(Title, 1.2f, kGrow)).Append(engine::DOScale(Title, 1.f, kGrow));
  Anim.OnComplete([this] {
    if (levelupring) {
      // Reset left the ring at angle 0 and each turn ends at -360, which looks the same, so a
      // linear restart shows no jump.
      levelupring->SetActive(true);
      // The ring of light turns clockwise behind the portrait, evenly, until the window closes.
      ringSpin_ = engine::DOLocalRotateZ(levelupring, -360.f, kRingTurn)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart);
    }
    if (CharacterContent) engine::DOScale(CharacterContent, 1.f, kGrow).SetEase(engine::Ease::OutBack);
    if (ConfirmBtn)
      engine::DOScale(ConfirmBtn->node(), 1.f, kGrow).SetEase(engine::Ease::OutBack).OnComplete([this] {
        if (levelupstars) levelupstars->SetActive(true);
      });
  });
}

void CongratulationsWindow::CloseHandler() {
  // The callback runs before the window is hidden. A missing record or an empty callback skips
  // only this step, and the window still closes.
  if (congratulationsWindowData && congratulationsWindowData->confirm) congratulationsWindowData->confirm();
  if (levelupstars) levelupstars->SetActive(false);
  if (levelupring) levelupring->SetActive(false);
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::CongratulationsWindow);
}
