/*
 * Lets the level flow reach ads, the marquee, the exam screen, level ranks and effects through
 * replaceable functions. Each public wrapper passes its arguments to Call, which runs the assigned
 * hook or, if that is empty, the matching default. Most defaults only log that nothing is
 * connected, but the one for CPADCount does real work, and those for GetDiffer and GetEffect
 * return values the caller must handle. Reset restores the defaults.
 */
#include "flow/flow_hooks.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "player/gameplay_constants.hpp"

namespace {

// A default is reached every level (or every panel switch): say it once per kind.
void Once(const std::string& what) {
  // insert reports true only for a text not seen before. The whole text is the key, so two
  // placements of native ads log one line each. The set outlives Reset, so a message already given
  // is not repeated.
  static std::set<std::string> said;
  if (said.insert(what).second) engine::Log::Info("[FlowHooks] not connected yet: " + what);
}

void DefaultShowBubble() {
  Once("ad bubble (ShowBubble)");
}
void DefaultShowNative(engine::Node*, const std::string& placement) {
  Once("native ads (showNative " + placement + ")");
}
void DefaultHideNative() {
  Once("native ads (hideNative)");
}
void DefaultCPADCount() {
  // Unlike its neighbours this default is complete in itself: it forwards to the player's own
  // counter.
  GameplayConstants::CPADCount();
}
void DefaultSetRedPos(engine::Node*) {
  Once("red-packet entry (SetRedPos)");
}
void DefaultStartMarquee() {
  Once("withdrawal marquee (StartShowTips)");
}
void DefaultStopMarquee() {
  Once("withdrawal marquee (StopShowTips)");
}
void DefaultExamInit(engine::Node*) {
  Once("exam screen (ExamScene.Init)");
}
void DefaultExamShow(engine::Node*) {
  Once("exam screen (ExamScene.Show)");
}
int DefaultGetDiffer(int level) {
  // GetDiffer over a rank table without rows: the first level always answers 1, no row is ever found.
  return level == 1 ? 1 : -1;
}
engine::Node* DefaultGetEffect(const std::string& name) {
  Once("effect pool (GetEffect " + name + ")");
  // Null means no effect, so a caller of GetEffect has to test the result.
  return nullptr;
}

template <class F, class D, class... Args>
auto Call(const F& hook, D fallback, Args&&... args) {
  // Calling an empty std::function would throw, so a hook set to nullptr falls back to the
  // default. Both returns must have the same type for auto to be deduced.
  if (hook) return hook(std::forward<Args>(args)...);
  return fallback(std::forward<Args>(args)...);
}

}  // namespace

// These are filled during static initialisation, whose order across source files is not fixed;
// assign hooks once main is running, or a default may overwrite them.
std::function<void()> FlowHooks::showBubble = DefaultShowBubble;
std::function<void(engine::Node*, const std::string&)> FlowHooks::showNative = DefaultShowNative;
std::function<void()> FlowHooks::hideNative = DefaultHideNative;
std::function<void()> FlowHooks::cpadCount = DefaultCPADCount;
std::function<void(engine::Node*)> FlowHooks::setRedPos = DefaultSetRedPos;
std::function<void()> FlowHooks::startMarquee = DefaultStartMarquee;
std::function<void()> FlowHooks::stopMarquee = DefaultStopMarquee;
std::function<void(engine::Node*)> FlowHooks::examInit = DefaultExamInit;
std::function<void(engine::Node*)> FlowHooks::examShow = DefaultExamShow;
std::function<int(int)> FlowHooks::getDiffer = DefaultGetDiffer;
std::function<engine::Node*(const std::string&)> FlowHooks::getEffect = DefaultGetEffect;

void FlowHooks::ShowBubble() {
  Call(showBubble, DefaultShowBubble);
}
void FlowHooks::ShowNative(engine::Node* area, const std::string& placement) {
  Call(showNative, DefaultShowNative, area, placement);
}
void FlowHooks::HideNative() {
  Call(hideNative, DefaultHideNative);
}
void FlowHooks::CPADCount() {
  Call(cpadCount, DefaultCPADCount);
}
void FlowHooks::SetRedPos(engine::Node* anchor) {
  Call(setRedPos, DefaultSetRedPos, anchor);
}
void FlowHooks::StartMarquee() {
  Call(startMarquee, DefaultStartMarquee);
}
void FlowHooks::StopMarquee() {
  Call(stopMarquee, DefaultStopMarquee);
}
void FlowHooks::ExamInit(engine::Node* panel) {
  Call(examInit, DefaultExamInit, panel);
}
void FlowHooks::ExamShow(engine::Node* panel) {
  Call(examShow, DefaultExamShow, panel);
}
int FlowHooks::GetDiffer(int level) {
  return Call(getDiffer, DefaultGetDiffer, level);
}
engine::Node* FlowHooks::GetEffect(const std::string& name) {
  return Call(getEffect, DefaultGetEffect, name);
}

// Undoes every replacement, including hooks that were emptied. A hook added above needs its line
// here as well, or its replacement would survive a Reset.
void FlowHooks::Reset() {
  showBubble = DefaultShowBubble;
  showNative = DefaultShowNative;
  hideNative = DefaultHideNative;
  cpadCount = DefaultCPADCount;
  setRedPos = DefaultSetRedPos;
  startMarquee = DefaultStartMarquee;
  stopMarquee = DefaultStopMarquee;
  examInit = DefaultExamInit;
  examShow = DefaultExamShow;
  getDiffer = DefaultGetDiffer;
  getEffect = DefaultGetEffect;
}
