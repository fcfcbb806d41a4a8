#pragma once
// A value between minValue and maxValue shown by a fill and a handle, set by pressing or dragging along
// it. Non-interactable it is a progress bar. The fill's anchors cover the part up to the value (an Image
// of type Filled gets its fillAmount set instead); the handle's anchors sit at the value. Pressing the
// handle keeps it under the pointer where it was grabbed; pressing beside it jumps there.
//
//   slider->onValueChanged.AddListener([](float v) { Audio::SetVolume(v); });
//   progress->SetValueWithoutNotify(done / total);
//
// Template keys: Selectable's (see selectable.hpp), and
//   "minValue", "maxValue": default 0 and 1
//   "value":                default 0 (clamped, rounded with wholeNumbers)
//   "wholeNumbers":         true/false (default false)
//   "direction":            "LeftToRight" | "RightToLeft" | "BottomToTop" | "TopToBottom"
//   "fillRect":             path of the fill node (default "Fill Area/Fill"; a missing default is no error)
//   "handleRect":           path of the handle node (default "Handle Slide Area/Handle", likewise)
#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public ComponentT<Slider, Selectable> {
 public:
  Slider() = default;

  static constexpr Named<SliderDirection> kDirections[] = {{"LeftToRight", SliderDirection::LeftToRight},
                                                           {"RightToLeft", SliderDirection::RightToLeft},
                                                           {"BottomToTop", SliderDirection::BottomToTop},
                                                           {"TopToBottom", SliderDirection::TopToBottom}};
  static constexpr auto Properties() {
    return std::tuple_cat(
        Selectable::Properties(),
        std::tuple{Property("minValue", &Slider::min_), Property("maxValue", &Slider::max_),
                   Property("wholeNumbers", &Slider::wholeNumbers_), Property("value", &Slider::value_),
                   Property("direction", &Slider::direction_, kDirections),
                   Property("fillRect", &Slider::fill_), Property("handleRect", &Slider::handle_)});
  }

  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  SliderDirection direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  Node* fillRect();
  Node* handleRect();
  void SetFillRect(Node* fill);
  void SetHandleRect(Node* handle);

  unsigned PointerHandlers() const override { return kPointerDown | kPointerUp | kPointerDrag; }
  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void Awake() override;
  void OnEnable() override;

 protected:
  void OnLoaded(const PropertyReader& in) override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  int axis() const;
  bool reversed() const;
  // The rectangle the pointer is measured against: the handle's parent, else the fill's, else this node.
  Node* DragArea();
  void UpdateDrag(Vec2 worldPoint);
  void UpdateVisuals();

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  NodeRef fill_{"Fill Area/Fill"}, handle_{"Handle Slide Area/Handle"};
  float grabOffset_ = 0;  // along the axis, from the handle's centre to where it was pressed
  bool dragging_ = false;
};

}  // namespace engine
