#pragma once
// The calls the promotion window makes into the screens, which plug in from the app:
//
//   RankHooks::closeFillGameScene = [] { ScenesManager::Instance()->CloseFillGameScene(); };
//
// openUpgrade shows the claim-promotion button on the main screen (MainScene.OpenUpgrade); by default it
// reaches the live UpgradeEntry, if any. closeFillGameScene leaves the fill-game screen for the main
// screen; by default it logs that there is none. Reset() puts both back. Main thread only.
//
// InstallRankHooks() hands the portrait parts' promotion effect ("Effect_Steam") to the effect pool
// (EffectManager::Instance at the time of each promotion; without one the part makes its own).
#include <functional>

struct RankHooks {
  static std::function<void()> openUpgrade;
  static std::function<void()> closeFillGameScene;

  static void OpenUpgrade();
  static void CloseFillGameScene();
  static void Reset();
};

void InstallRankHooks();
