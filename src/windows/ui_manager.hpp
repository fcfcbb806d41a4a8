#pragma once
// The window manager: every popup of the game is opened with ShowWindow(type, record) and closed with
// HideWindow(type). It is a component of the main scene on a full-screen node, the window layer: each
// window becomes a child of that node, is created from its template "UI/Windows/<type name>" the first
// time it is shown and is kept (hidden, never destroyed) for the rest of the run.
//
//   UIManager::Instance->ShowWindow(WindowType::TipsWindow, &tipsData);
//   UIManager::Instance->HideWindow(WindowType::TipsWindow);
//
// Showing brings the window to the front, calls its show hook and, for every window but the level-end
// window, fades its canvas group to 1 in 0.2 s while its WindowContent grows to full size in 0.5 s with
// the overshooting back-out ease. Hiding calls OnHide, fades to 0 and shrinks the content to zero in
// 0.2 s, then deactivates the window; the level-end window (which runs its own entrance) just appears
// and vanishes. Several windows may be open at once: the latest shown is on top. A show or hide stops
// the window's previous opening or closing tweens, so showing a window while it closes keeps it open.
// Main thread only.
#include <map>
#include <memory>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/tween/tween_handle.hpp"
#include "windows/ui_event_data.hpp"
#include "windows/window_base.hpp"
#include "windows/window_type.hpp"

class UIManager : public engine::ComponentT<UIManager> {
 public:
  // Where the window templates are: the template of TipsWindow is "UI/Windows/TipsWindow".
  static constexpr std::string_view kWindowFolder = "UI/Windows/";
  static constexpr float kFadeInDuration = 0.2f;
  static constexpr float kScaleInDuration = 0.5f;
  static constexpr float kCloseDuration = 0.2f;

  // The one manager: set when the component awakes, cleared when it is destroyed.
  static UIManager* Instance;

  UIManager() = default;

  void Awake() override;
  void OnDestroy() override;

  // Starts the window layer empty. Called once by the game's start-up before any window is shown; a
  // second call destroys the windows made so far and starts again empty.
  void Init();
  // Shows the window of a type, with a record or none (null). The record is the caller's and must stay
  // alive while the window may read it.
  void ShowWindow(WindowType type, const UIEventData* data = nullptr);
  // Hides the window of a type; a type never shown only logs "没有Type<name>".
  void HideWindow(WindowType type);

  // The window of a type, null before its first show.
  WindowBase* GetWindow(WindowType type);

  // The live window of every type shown so far.
  std::map<WindowType, WindowBase*> windows;

 private:
  struct Slot {
    std::weak_ptr<void> life;  // the window component's
    engine::TweenHandle fade, scale;
  };
  WindowBase* Create(WindowType type);
  void StopTweens(Slot& slot);

  std::map<WindowType, Slot> slots_;
  bool initialized_ = false;
};
