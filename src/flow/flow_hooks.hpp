#pragma once
// The calls the level flow and the screens make into parts of the game that plug in later: the ad
// bubble, native ads and the between-level ad pacing, the red-packet entry and the withdrawal marquee,
// the exam screen, the official-rank ladder and the effect pool. Each is a replaceable function; the
// part that serves it assigns its own at start-up:
//
//   FlowHooks::getDiffer = [](int level) { return UpgradeManager::Instance->GetDiffer(level); };
//
// Until then (and after Reset) each default logs what would have happened (once per kind, so a frame
// loop stays quiet) and answers the neutral value. Assigning an empty function is the same as the
// default. Main thread only.
#include <functional>
#include <string>

namespace engine {
class Node;
}

struct FlowHooks {
  // ADBubbleManager.ShowBubble(): offered at the start of a level that follows a completed one.
  static std::function<void()> showBubble;
  // AdManager.showNative(area, placement) / hideNative(): the native ad of the level-complete window.
  static std::function<void(engine::Node* area, const std::string& placement)> showNative;
  static std::function<void()> hideNative;
  // GameplayConstants.CPADCount(): one level end counted for the between-level ads (by default the
  // player state's own pacing call).
  static std::function<void()> cpadCount;
  // RedManager.SetRedPos(anchor): where the floating red-packet entry sits on the open panel.
  static std::function<void(engine::Node* anchor)> setRedPos;
  // PaoMaDengManager.StartShowTips() / StopShowTips(): the withdrawal marquee.
  static std::function<void()> startMarquee;
  static std::function<void()> stopMarquee;
  // ExamScene.Init() (once, when the panels are made) and ExamScene.Show() (the exam screen opens), on
  // the exam panel's node.
  static std::function<void(engine::Node* panel)> examInit;
  static std::function<void(engine::Node* panel)> examShow;
  // UpgradeManager.GetDiffer(level): levels still to pass before the next promotion, -1 past the top
  // rank. The default reads an empty rank table: level 1 answers 1, every other level -1.
  static std::function<int(int level)> getDiffer;
  // EffectManager.GetEffect(name): a pooled effect instance, placed by the caller; null for none.
  static std::function<engine::Node*(const std::string& name)> getEffect;

  static void ShowBubble();
  static void ShowNative(engine::Node* area, const std::string& placement);
  static void HideNative();
  static void CPADCount();
  static void SetRedPos(engine::Node* anchor);
  static void StartMarquee();
  static void StopMarquee();
  static void ExamInit(engine::Node* panel);
  static void ExamShow(engine::Node* panel);
  static int GetDiffer(int level);
  static engine::Node* GetEffect(const std::string& name);

  // Every hook back to its default.
  static void Reset();
};
