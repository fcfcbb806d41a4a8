/*
 * Counts hits that follow each other quickly as one combo and drives the combo panel. ShowHit
 * raises hitNum and refills countdown, Update drains countdown into the slider, and StopHit clears
 * both the state and the panel. startHit ties them together: while it is false, Update does
 * nothing and the next ShowHit brings the panel up again.
 */
#include "flow/hit_manager.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/slider.hpp"
#include "player/gameplay_constants.hpp"

HitManager* HitManager::Instance = nullptr;

namespace {

// A part pops to `scale` and back, twice, from wherever it stands when the tween starts.
void Pop(engine::Node* part, float to, float duration, int loops) {
  if (!part) return;
  // A hit can arrive while the last pop still runs; without the kill two tweens would drive the
  // same scale.
  engine::DOTween::Kill(part);
  engine::DOScale(part, to, duration).SetLoops(loops, engine::LoopType::Yoyo);
}

void SetScale(engine::Node* part, float s) {
  if (part) part->SetLocalScale({s, s, s});
}

}  // namespace

void HitManager::Awake() {
  Instance = this;
  hit = engine::RequireChild(this, "hit");
  hit_1 = engine::RequireChild(this, "hit/hit_1");
  hit_2 = engine::RequireChild(this, "hit/hit_2");
  hit_3 = engine::RequireChild(this, "hit/hit_3");
  hitTimes = engine::RequireChild<engine::Text>(this, "hit/hitTimes");
  hitWaitTime = engine::RequireChild<engine::Slider>(this, "hit/hitWaitTime");
  if (hit) hit->SetActive(false);
}

void HitManager::OnDestroy() {
  // Another HitManager may have taken over Instance by now, so only its own pointer is cleared.
  if (Instance == this) Instance = nullptr;
}

void HitManager::ShowHit() {
  if (!startHit && hit) hit->SetActive(true);
  if (hitNum == 0) SetScale(hit_1, 0);
  hitNum += 1;
  countdown = static_cast<float>(GameplayConstants::hitcountdown);
  engine::Node* count = hitTimes ? hitTimes->node() : nullptr;
  if (hitTimes) hitTimes->SetText(std::to_string(hitNum));
  if (hitNum == 1) {
    if (hit_1) {
      engine::DOTween::Kill(hit_1);
      engine::DOScale(hit_1, 1.f, kPopDuration);
    }
    Pop(hit_2, kPopScale, kPopDuration, 2);
    Pop(hit_3, kPopScale, kPopDuration, 2);
    Pop(count, kPopScale, kPopDuration, 2);
  } else {
    Pop(hit_3, kPopScale, kPopDuration, 2);
    Pop(count, kPopScale, kPopDuration, 2);
  }
  // The tweens read their start size on the next frame: from here.
  SetScale(hit_1, 1);
  // A pop that was cut short leaves its part somewhere between 1 and kPopScale; without this reset
  // the next pop would start from there and grow step by step.
  SetScale(hit_2, 1);
  SetScale(hit_3, 1);
  SetScale(count, 1);
  startHit = true;
}

void HitManager::Update() {
  if (!startHit) return;
  countdown -= engine::Time::deltaTime();
  const float window = static_cast<float>(GameplayConstants::hitcountdown);
  // The slider takes a fraction: with a window of 3 s and 1.5 s left it shows 0.5. A window of
  // zero gives 0 instead of a division by zero.
  if (hitWaitTime) hitWaitTime->SetValueWithoutNotify(window > 0 ? countdown / window : 0.f);
  if (countdown <= kStopAt) StopHit();
}

void HitManager::StopHit() {
  // A zero count makes the next ShowHit take its first-hit branch, where hit_2 pops too.
  hitNum = 0;
  startHit = false;
  if (hitTimes) hitTimes->SetText("");
  if (hit) hit->SetActive(false);
}
