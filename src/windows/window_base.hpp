#pragma once
// The base of every popup window, a component on the root of the window's template. It finds, in Awake:
//   canvasGroup    the CanvasGroup on the window's own root: the opacity of the whole window
//   WindowContent  the child node "WindowContent": the panel the opening and closing animations scale;
//                  what lies outside it (the backdrop) only fades
// and defines the four hooks the window manager calls, all empty here:
//   OnInit()            once, right after the window is created from its template (its nodes are live:
//                       find references in Awake, connect the buttons here)
//   OnShow()            each show without a record
//   OnShow(data)        each show with a record (the caller's own, kept alive by it; keep the pointer)
//   OnHide()            each hide, before the closing animation
// A window that overrides one OnShow and calls the other through a WindowBase pointer needs
// `using WindowBase::OnShow;` to keep both names visible.
#include "engine/core/component.hpp"
#include "windows/ui_event_data.hpp"

namespace engine {
class CanvasGroup;
}

class WindowBase : public engine::ComponentT<WindowBase> {
 public:
  WindowBase() = default;

  void Awake() override;

  virtual void OnInit() {}
  virtual void OnShow() {}
  virtual void OnShow(const UIEventData& data) { (void)data; }
  virtual void OnHide() {}

  // Finds canvasGroup and WindowContent (Awake does it; harmless to repeat). False when one is missing,
  // which is logged as a load error naming the path.
  bool FindReferences();

  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Node* WindowContent = nullptr;

 private:
  bool found_ = false;
};
