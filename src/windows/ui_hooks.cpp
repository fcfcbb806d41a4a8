/*
 * Assigns GameHooks two lambdas that forward to the window manager and the toast, looked up anew
 * on each call.
 */
#include "windows/ui_hooks.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "player/game_hooks.hpp"
#include "windows/bubble_manager.hpp"
#include "windows/ui_manager.hpp"
#include "windows/window_type.hpp"

void InstallUiHooks() {
  // The name is resolved first, so an unknown one is reported as such even without a manager. With
  // no record passed, the window gets OnShow() without an argument.
  GameHooks::showWindow = [](const std::string& windowType) {
    const auto type = WindowTypeFromName(windowType);
    if (!type) {
      engine::Log::Errorf("[UI] no window type is named '{}': nothing shown", windowType);
      return;
    }
    if (!UIManager::Instance) {
      engine::Log::Errorf("[UI] no window manager: window {} not shown", windowType);
      return;
    }
    UIManager::Instance->ShowWindow(*type, nullptr);
  };
  GameHooks::showTips = [](const std::string& text) {
    if (!BubbleManager::Instance) {
      engine::Log::Warningf("[UI] no toast: \"{}\" not shown", text);
      return;
    }
    BubbleManager::Instance->ShowTips(text);
  };
}
