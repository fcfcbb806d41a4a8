/*
 * Shows one message at a time on a reused pill and text node. Awake finds the nodes and hides
 * them; ShowTips places, fills and shows them, and the tween's completion hides them again.
 */
#include "windows/bubble_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"

BubbleManager* BubbleManager::Instance = nullptr;

void BubbleManager::Awake() {
  // Instance is reassigned after this, and OnDestroy clears it only for its own object, so the old
  // component's end cannot wipe the new pointer.
  if (Instance && Instance != this) Instance->node()->Destroy();
  Instance = this;
  tipsBG = engine::RequireChild<engine::Image>(this, "tipsBG");
  tipsText = engine::RequireChild<engine::Text>(this, "tipsBG/tipsText");
  const engine::Platform::Size screen = engine::Platform::ScreenSize();
  if (tipsBG) {
    tipsBG->node()->SetSize({screen.width * 0.8f, screen.height * 0.05f});
    tipsBG->node()->SetActive(false);
  }
  if (tipsText) tipsText->node()->SetActive(false);
}

void BubbleManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BubbleManager::ShowTips(const std::string& tips) {
  if (tipsAnim.IsPlaying()) {
    // The old rise must end first: left running, it would go on moving the same pill, and its
    // completion would hide the new message.
    tipsAnim.Rewind();
    tipsAnim.Kill();
  }
  if (!tipsBG || !tipsText) {
    engine::Log::Warningf("[BubbleManager] toast without its nodes: \"{}\" not shown", tips);
    return;
  }
  const engine::Platform::Size screen = engine::Platform::ScreenSize();
  engine::Node* bg = tipsBG->node();
  engine::Node* text = tipsText->node();
  engine::Vec3 at = bg->localPosition();
  // Only the height changes; x and z keep their values. On a screen 1920 high the pill goes from
  // -384 to 480.
  at.y = static_cast<float>(-(screen.height / 5));
  bg->SetLocalPosition(at);
  tipsText->SetText(tips);
  tipsAnim = engine::DOLocalMoveY(bg, static_cast<float>(screen.height / 4), kRiseDuration)
                 .OnComplete([bg, text] {
                   text->SetActive(false);
                   bg->SetActive(false);
                 })
                 .SetLink(this);
  text->SetActive(true);
  bg->SetActive(true);
}

void BubbleManager::ShowNoEnoughMoney() {
  ShowTips(kNoEnoughMoneyText);
}
