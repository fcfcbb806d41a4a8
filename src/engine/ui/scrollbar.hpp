#pragma once
// A scroll bar: a handle whose length is `size` (0..1 of the bar) and whose place is `value` (0..1).
// A ScrollRect sets both from its content and listens to onValueChanged: dragging the handle (or
// pressing the bar beside it, which brings the handle's centre there) scrolls the view.
// The handle's anchors are set along the bar's axis (give it sizeDelta 0 there).
//
// Template keys: Selectable's (see selectable.hpp; point "targetGraphic" at the handle to tint it), and
//   "handleRect": path of the handle (default "Sliding Area/Handle"; required)
//   "direction":  "BottomToTop" (default: value 1 puts the handle at the top) | "TopToBottom" |
//                 "LeftToRight" | "RightToLeft"
//   "value":      0..1 (default 0)
//   "size":       0..1 (default 0.2)
#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public ComponentT<Scrollbar, Selectable> {
 public:
  Scrollbar() = default;

  static constexpr Named<ScrollbarDirection> kDirections[] = {
      {"LeftToRight", ScrollbarDirection::LeftToRight},
      {"RightToLeft", ScrollbarDirection::RightToLeft},
      {"BottomToTop", ScrollbarDirection::BottomToTop},
      {"TopToBottom", ScrollbarDirection::TopToBottom}};
  static constexpr auto Properties() {
    return std::tuple_cat(
        Selectable::Properties(),
        std::tuple{Property("handleRect", &Scrollbar::handle_),
                   Property("direction", &Scrollbar::direction_, kDirections),
                   Property("value", &Scrollbar::value_), Property("size", &Scrollbar::size_)});
  }

  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);
  ScrollbarDirection direction() const { return direction_; }
  void SetDirection(ScrollbarDirection d);

  Node* handleRect();
  void SetHandleRect(Node* handle);

  unsigned PointerHandlers() const override { return kPointerDown | kPointerUp | kPointerDrag; }
  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void Awake() override;
  void OnEnable() override;

 protected:
  void OnLoaded(const PropertyReader& in) override;

 private:
  void Set(float v, bool notify);
  int axis() const;
  bool reversed() const;
  void UpdateDrag(Vec2 worldPoint);
  void UpdateVisuals();

  float value_ = 0, size_ = 0.2f;
  ScrollbarDirection direction_ = ScrollbarDirection::BottomToTop;
  NodeRef handle_{"Sliding Area/Handle"};
  float grabOffset_ = 0;
  bool dragging_ = false;
};

}  // namespace engine
