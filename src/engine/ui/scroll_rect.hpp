#pragma once
// A scroll view: a viewport (the window onto the content; give it a RectMask2D so rows outside it are
// neither drawn nor hit, and an Image so drags on empty space reach the view) and a content node, a
// direct child of the viewport, moved by dragging and by the mouse wheel.
//
// Geometry. The content's rectangle is measured in the viewport's space; a content smaller than the
// viewport counts as the viewport's size (it cannot scroll). The view moves the content's
// anchoredPosition, so keep the content unscaled and unrotated. For a vertical list put the content's
// anchors and pivot at the top (anchorMin {0,1}, anchorMax {1,1}, pivot {0.5,1}, pos {0,0}):
// anchoredPosition.y is then how far it has scrolled down, and growing its height adds room at the
// bottom.
//
// Movement. A drag moves the content with the pointer from where it was pressed. Past an end, Elastic
// lets it follow with growing resistance and springs back after release (elasticity: the spring's time
// in seconds), Clamped stops it at the ends, Unrestricted lets it go anywhere. After a drag, with inertia,
// the content glides on at the release speed, multiplied by decelerationRate every second, and stops
// below 1 unit per second. A press inside the viewport stops a glide. The mouse wheel moves it
// scrollSensitivity units per notch; a notch up (away from the player) shows what is above. Time is
// real time (unscaled).
//
// Position. normalizedPosition is 0..1 per axis: (0, 0) shows the bottom-left end, vertical 1 the top.
// onValueChanged(normalizedPosition) runs in LateUpdate of every frame in which the content moved or the
// content or the viewport changed size (and in the first frame after it is enabled), after the
// scrollbars are updated. A recycled list listens there and sets the content's size.
//
// Scrollbars (optional). Their size follows viewport / content (shorter while over-stretched), their
// value the normalized position; dragging them scrolls. AutoHide hides a bar while the content fits.
//
// Template keys:
//   "content":           path (default "Viewport/Content"; required)
//   "viewport":          path (default "Viewport"; this node when that child is absent)
//   "horizontal":        true/false (default false)
//   "vertical":          true/false (default true)
//   "movementType":      "Unrestricted" | "Elastic" | "Clamped" (default "Elastic")
//   "elasticity":        seconds (default 0.1)
//   "inertia":           true/false (default true)
//   "decelerationRate":  0..1 (default 0.135)
//   "scrollSensitivity": canvas units per wheel notch (default 60)
//   "verticalScrollbar", "horizontalScrollbar": paths of nodes with a Scrollbar (optional)
//   "verticalScrollbarVisibility", "horizontalScrollbarVisibility": "Permanent" (default) | "AutoHide"
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/node_ref.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class PropertyReader;
class Scrollbar;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };
enum class ScrollbarVisibility { Permanent, AutoHide };

class ScrollRect : public ComponentT<ScrollRect> {
 public:
  ScrollRect() = default;

  UiEvent<Vec2> onValueChanged;

  Node* content();
  void SetContent(Node* content);
  Node* viewport();
  void SetViewport(Node* viewport);
  Scrollbar* verticalScrollbar();
  void SetVerticalScrollbar(Scrollbar* bar);
  Scrollbar* horizontalScrollbar();
  void SetHorizontalScrollbar(Scrollbar* bar);

  bool horizontal = false;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 60;
  ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
  ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;

  static constexpr Named<ScrollMovementType> kMovementTypes[] = {
      {"Unrestricted", ScrollMovementType::Unrestricted},
      {"Elastic", ScrollMovementType::Elastic},
      {"Clamped", ScrollMovementType::Clamped}};
  static constexpr Named<ScrollbarVisibility> kVisibilities[] = {
      {"Permanent", ScrollbarVisibility::Permanent}, {"AutoHide", ScrollbarVisibility::AutoHide}};
  static constexpr auto Properties() {
    return std::tuple{
        Property("content", &ScrollRect::content_),
        Property("viewport", &ScrollRect::viewport_),
        Property("horizontal", &ScrollRect::horizontal),
        Property("vertical", &ScrollRect::vertical),
        Property("movementType", &ScrollRect::movementType, kMovementTypes),
        Property("elasticity", &ScrollRect::elasticity),
        Property("inertia", &ScrollRect::inertia),
        Property("decelerationRate", &ScrollRect::decelerationRate),
        Property("scrollSensitivity", &ScrollRect::scrollSensitivity),
        Property("horizontalScrollbar", &ScrollRect::horizontalBar_),
        Property("verticalScrollbar", &ScrollRect::verticalBar_),
        Property("verticalScrollbarVisibility", &ScrollRect::verticalScrollbarVisibility, kVisibilities),
        Property("horizontalScrollbarVisibility", &ScrollRect::horizontalScrollbarVisibility, kVisibilities)};
  }

  // Canvas units per second of the content's anchored position.
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vec2 normalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float p);
  float verticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float p);

  // The viewport's rectangle and the content's (grown to the viewport's size when smaller), both in
  // the viewport's space, as of now.
  Rect viewBounds();
  Rect contentBounds();

  unsigned PointerHandlers() const override { return kPointerDrag | kPointerScroll; }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  void OnLoaded(const PropertyReader& in) override { in.Clamp("decelerationRate", decelerationRate, 0, 1); }

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  struct BarLink {
    NodeRef& ref;
    Scrollbar* listened = nullptr;
    std::weak_ptr<void> listenedLife;
    int listener = 0;
  };

  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  Vec2 ViewportPoint(Vec2 worldPoint);
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedPosition(int axis);
  void UpdateScrollbars(Vec2 offset);
  void UpdateScrollbarVisibility();
  Scrollbar* Bar(int axis);
  void Listen(int axis);
  void Unlisten(int axis);
  void UpdatePrevData();

  NodeRef content_{"Viewport/Content"};
  NodeRef viewport_{"Viewport"};
  NodeRef horizontalBar_, verticalBar_;
  BarLink bars_[2] = {{horizontalBar_, nullptr, {}, 0},
                      {verticalBar_, nullptr, {}, 0}};  // horizontal, vertical

  Bounds view_, contentBounds_;
  Vec2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  bool wasPointerDown_ = false;

  bool prevValid_ = false;
  Vec2 prevPosition_;
  Bounds prevView_, prevContent_;
};

}  // namespace engine
