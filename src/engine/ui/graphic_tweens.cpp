/*
 * Builds tweens for drawing components by wrapping their properties in getter and setter lambdas
 * for the generic tweens. Each function turns away a null component before capturing it, then also
 * passes the component as the tween's target.
 */
#include "engine/ui/graphic_tweens.hpp"

#include "engine/core/log.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/image.hpp"
#include "engine/tween/node_tweens.hpp"

namespace engine {

TweenHandle DOFade(Graphic* graphic, float alpha, float duration) {
  if (!graphic) {
    Log::Warning("DOFade: no graphic given");
    return {};
  }
  // The lambdas hold a bare pointer, so the last argument matters: the target is what stops the
  // tween once the component is gone.
  return engine::DOFade([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); },
                        alpha, duration, graphic);
}

TweenHandle DOColor(Graphic* graphic, Color color, float duration) {
  if (!graphic) {
    Log::Warning("DOColor: no graphic given");
    return {};
  }
  return engine::DOColor([graphic] { return graphic->color(); }, [graphic](Color c) { graphic->SetColor(c); },
                         color, duration, graphic);
}

TweenHandle DOFade(CanvasGroup* group, float alpha, float duration) {
  if (!group) {
    Log::Warning("DOFade: no canvas group given");
    return {};
  }
  // The group's alpha is a plain float, so no colour has to be read and written back.
  return DOFloat([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
                 duration, group);
}

TweenHandle DOFillAmount(Image* image, float amount, float duration) {
  if (!image) {
    Log::Warning("DOFillAmount: no image given");
    return {};
  }
  return DOFloat([image] { return image->fillAmount(); }, [image](float a) { image->SetFillAmount(a); },
                 amount, duration, image);
}

}  // namespace engine
