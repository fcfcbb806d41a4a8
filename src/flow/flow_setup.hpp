#pragma once
// Plugs the level flow into the puzzle's and the player state's hooks, once at start-up:
//   the combo counter (HitManager), the reward coins (GoldMoveManager), the level-complete window
//   (UIManager with the fill controller's record), the window manager and the toast (InstallUiHooks),
//   and Main's start-up order: ad pre-processing, configuration, the window manager's Init, the template
//   tables, the official ranks, the ad bubble (the parts not built yet say so once in the log).
// A hook whose object is missing at the time of the call logs and, for the coin flight, falls back to
// the puzzle's own stand-in so that a level still ends. PuzzleHooks::Reset() and GameHooks::Reset()
// unplug everything.
void InstallFlowHooks();
