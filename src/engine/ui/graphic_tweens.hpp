#pragma once
// Tween shortcuts for the drawing components, over the generic getter/setter tweens. Each targets the
// component (its life token guards every step: a tween of a destroyed graphic stops without touching it)
// and returns the handle to configure:
//   DOFade(panelGroup, 0.f, 0.25f).OnComplete([=] { panel->SetActive(false); });
//   DOFillAmount(timerImage, 0.f, 10.f).SetEase(Ease::Linear);
// A null component gives an empty handle (and a warning).
#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

// The graphic's alpha only (its colour channels stay, so a colour tween may run beside).
TweenHandle DOFade(Graphic* graphic, float alpha, float duration);
TweenHandle DOColor(Graphic* graphic, Color color, float duration);
// The group's alpha.
TweenHandle DOFade(CanvasGroup* group, float alpha, float duration);
TweenHandle DOFillAmount(Image* image, float amount, float duration);

}  // namespace engine
