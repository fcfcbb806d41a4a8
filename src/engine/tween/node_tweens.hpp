#pragma once
// The tween shortcuts. Each one starts playing at once, targets the node (or the object whose life
// token is given), reads its start value when it starts and returns a handle to configure it:
//   DOAnchorPos(panel, {0, 0}, 0.35f).SetEase(Ease::OutBack);
//   DOFade([img] { return img->color(); }, [img](Color c) { img->SetColor(c); }, 0.f, 0.2f, img);
// Rotations interpolate the euler angles as numbers, so 0 -> 360 turns a full circle.
// A null node gives an empty handle (and a warning).
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/tween/tween_path.hpp"
#include "engine/tween/tween_target.hpp"

namespace engine {

class Node;

// Position: anchored position (UI layout), local position, world position.
TweenHandle DOAnchorPos(Node* node, Vec2 end, float duration);
TweenHandle DOAnchorPosX(Node* node, float end, float duration);
TweenHandle DOAnchorPosY(Node* node, float end, float duration);
TweenHandle DOLocalMove(Node* node, Vec3 end, float duration);
TweenHandle DOLocalMoveX(Node* node, float end, float duration);
TweenHandle DOLocalMoveY(Node* node, float end, float duration);
TweenHandle DOMove(Node* node, Vec3 end, float duration);
TweenHandle DOMoveX(Node* node, float end, float duration);
TweenHandle DOMoveY(Node* node, float end, float duration);

// Scale, size, rotation (local euler angles in degrees).
TweenHandle DOScale(Node* node, Vec3 end, float duration);
TweenHandle DOScale(Node* node, float end, float duration);  // all three axes
TweenHandle DOScaleX(Node* node, float end, float duration);
TweenHandle DOScaleY(Node* node, float end, float duration);
TweenHandle DOSizeDelta(Node* node, Vec2 end, float duration);
TweenHandle DOLocalRotate(Node* node, Vec3 end, float duration);
TweenHandle DOLocalRotateZ(Node* node, float end, float duration);

// Through waypoints from the current position: world space, or the parent's space.
TweenHandle DOPath(Node* node, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear);
TweenHandle DOLocalPath(Node* node, std::vector<Vec3> waypoints, float duration,
                        PathType type = PathType::Linear);

// Colour and alpha of anything with a colour property (graphics, texts); the target guards the calls.
TweenHandle DOColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration, TweenTarget target = {});
// Only the alpha changes; the other channels are read at every step, so a colour tween may run beside.
TweenHandle DOFade(std::function<Color()> getter, std::function<void(Color)> setter, float end,
                   float duration, TweenTarget target = {});
// A float property such as a canvas group's alpha or an image's fill amount.
TweenHandle DOFloat(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, TweenTarget target = {});

}  // namespace engine
