#pragma once
// Plugs the window manager and the toast into the player state's hooks (GameHooks::showWindow and
// GameHooks::showTips). Call once at start-up; the hooks then reach UIManager::Instance and
// BubbleManager::Instance at the time of each call, logging when there is none (or for an unknown
// window name) instead of failing. GameHooks::Reset() unplugs them.
void InstallUiHooks();
