#pragma once
// What the level flow and the screens need from the rest of the game: the ad bubble, native ads and the
// between-level ad pacing, the red-packet entry and the withdrawal marquee, the exam screen, the
// official-rank ladder and the effect pool. The composition root (src/app) provides it for the run;
// FlowNeeds::Get() reaches it. Outside an assembled game Get() answers with a provider that logs each
// call as an error and answers the neutral value. Main thread only.
#include <string>

namespace engine {
class Node;
}

class FlowNeeds {
 public:
  virtual ~FlowNeeds() = default;

  // ADBubbleManager.ShowBubble(): offered at the start of a level that follows a completed one.
  virtual void ShowBubble() = 0;
  // AdManager.showNative(area, placement) / hideNative(): the native ad of the level-complete window.
  virtual void ShowNative(engine::Node* area, const std::string& placement) = 0;
  virtual void HideNative() = 0;
  // BetweenLevelAd.CPADCount(): one level end counted for the between-level ads.
  virtual void CPADCount() = 0;
  // RedManager.SetRedPos(anchor): where the floating red-packet entry sits on the open panel.
  virtual void SetRedPos(engine::Node* anchor) = 0;
  // PaoMaDengManager.StartShowTips() / StopShowTips(): the withdrawal marquee.
  virtual void StartMarquee() = 0;
  virtual void StopMarquee() = 0;
  // ExamScene.Init() (once, when the panels are made) and ExamScene.Show() (the exam screen opens), on
  // the exam panel's node.
  virtual void ExamInit(engine::Node* panel) = 0;
  virtual void ExamShow(engine::Node* panel) = 0;
  // UpgradeManager.GetDiffer(level): levels still to pass before the next promotion, -1 past the top rank.
  virtual int GetDiffer(int level) = 0;
  // EffectManager.GetEffect(name): a pooled effect instance, placed by the caller; null for none.
  virtual engine::Node* GetEffect(const std::string& name) = 0;

  static FlowNeeds& Get();
};
