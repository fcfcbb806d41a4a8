#pragma once
// The input of a window: each window that needs one has its own record class deriving from this
// marker. A caller creates its record once, sets its fields before each show and passes the same
// record again; the window keeps the pointer (no copy) and may read it later, in its button handlers,
// so a caller leaves the record alone while the window is visible.
//
// The records of this folder are the ones that need nothing beyond the window layer:
// ExplainWindowData, CongratulationsWindowData, AdBubbleWindowData and TipsWindowData.
// The level-end record holds the level's idioms, a type of the puzzle core, so the puzzle defines it
// beside its Idiom type and derives it from this marker (the ui library never sees the puzzle):
//
//   #include "windows/ui_event_data.hpp"
//   struct GameEndWindowData : UIEventData { std::vector<Idiom> idioms; };
class UIEventData {
 public:
  UIEventData() = default;
  UIEventData(const UIEventData&) = default;
  UIEventData& operator=(const UIEventData&) = default;
  virtual ~UIEventData() = default;
};
