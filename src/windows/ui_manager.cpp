/*
 * Creates popup windows on demand and runs their opening and closing tweens. ShowWindow asks
 * GetWindow for a live window, calls Create when there is none, runs the window's hook and starts
 * the tweens; HideWindow calls OnHide and deactivates the root once the closing tween completes.
 * `windows` holds raw pointers and `slots_` the matching life tokens and tween handles, so both
 * maps must gain and lose a type together.
 */
#include "windows/ui_manager.hpp"

#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/resources/template.hpp"
#include "engine/tween/dotween.hpp"

UIManager* UIManager::Instance = nullptr;

void UIManager::Awake() {
  Instance = this;
}

void UIManager::OnDestroy() {
  // If another manager has awoken since, Instance is already that one and must stay.
  if (Instance == this) Instance = nullptr;
}

void UIManager::Init() {
  for (auto& [type, slot] : slots_) {
    StopTweens(slot);
    // The token is tested before the pointer is used: a window destroyed elsewhere leaves a
    // dangling pointer in `windows`.
    if (!slot.life.expired()) windows[type]->node()->Destroy();
  }
  windows.clear();
  slots_.clear();
  initialized_ = true;
}

WindowBase* UIManager::GetWindow(WindowType type) {
  auto it = windows.find(type);
  if (it == windows.end()) return nullptr;
  if (slots_[type].life.expired()) {
    // Windows live as long as the manager; one destroyed by someone else is made again on its next show.
    engine::Log::Warningf("[UIManager] the window {} was destroyed behind the manager's back",
                          WindowTypeName(type));
    windows.erase(it);
    slots_.erase(type);
    return nullptr;
  }
  return it->second;
}

WindowBase* UIManager::Create(WindowType type) {
  const std::string path = std::string(kWindowFolder) + WindowTypeName(type);
  std::string error;
  std::unique_ptr<engine::Node> tree = engine::TemplateLoader::Instantiate(path, &error);
  if (!tree) {
    engine::Log::Errorf("[UIManager] the window {} cannot be shown: its template {} did not load ({})",
                        WindowTypeName(type), path, error);
    return nullptr;
  }
  // On the failing path below, `tree` still owns the nodes and frees them on return.
  auto* window = tree->GetComponent<WindowBase>();
  if (!window) {
    engine::Log::Errorf("[UIManager] the window {} cannot be shown: the root of {} has no window component",
                        WindowTypeName(type), path);
    return nullptr;
  }
  // The window joins the layer before OnInit (keeping its local layout) so that its components have
  // awoken and found their references when OnInit connects the buttons.
  tree->SetActive(true);
  // Only ownership of the node moves to the layer, so `window` stays valid after the move.
  node()->AddChild(std::move(tree));
  window->FindReferences();
  window->OnInit();
  return window;
}

// A closing tween killed here no longer deactivates its window, which is what lets a show
// interrupt a hide.
void UIManager::StopTweens(Slot& slot) {
  slot.fade.Kill();
  slot.scale.Kill();
  slot.fade = {};
  slot.scale = {};
}

void UIManager::ShowWindow(WindowType type, const UIEventData* data) {
  if (!initialized_) {
    engine::Log::Errorf("[UIManager] ShowWindow({}) before Init: starting the window layer now",
                        WindowTypeName(type));
    Init();
  }
  const bool animated = type != WindowType::GameEndWindow;
  WindowBase* window = GetWindow(type);
  if (!window) {
    window = Create(type);
    if (!window) return;
    windows[type] = window;
    slots_[type].life = window->LifeToken();
    // Only a new window is set to zero. One shown again halfway through closing, say at alpha 0.4,
    // fades on from 0.4 to 1 without a jump.
    if (animated) {
      if (window->WindowContent) window->WindowContent->SetLocalScale({0, 0, 0});
      if (window->canvasGroup) window->canvasGroup->SetAlpha(0);
    }
  }
  engine::Node* root = window->node();
  root->SetActive(true);
  root->SetAsLastSibling();
  if (data)
    window->OnShow(*data);
  else
    window->OnShow();
  if (!animated) return;

  Slot& slot = slots_[type];
  StopTweens(slot);
  if (engine::CanvasGroup* group = window->canvasGroup)
    slot.fade = engine::DOFloat([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
                                1.f, kFadeInDuration, group);
  if (window->WindowContent)
    slot.scale = engine::DOScale(window->WindowContent, 1.f, kScaleInDuration)
                     .SetEase(engine::Ease::OutBack, 1.70158f);
}

void UIManager::HideWindow(WindowType type) {
  WindowBase* window = GetWindow(type);
  if (!window) {
    engine::Log::Info("没有Type" + WindowTypeName(type));
    return;
  }
  window->OnHide();
  engine::Node* root = window->node();
  Slot& slot = slots_[type];
  StopTweens(slot);
  if (type == WindowType::GameEndWindow) {
    root->SetActive(false);
    return;
  }
  // The tween may outlive the window, so the token is checked before `root` is touched.
  auto deactivate = [root, life = root->LifeToken()] {
    if (!life.expired()) root->SetActive(false);
  };
  if (engine::CanvasGroup* group = window->canvasGroup)
    slot.fade = engine::DOFloat([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
                                0.f, kCloseDuration, group);
  // Exactly one of the three branches carries `deactivate`: the scale tween, else the fade, else a
  // plain delay. Fade and scale last equally long, so waiting for one of them is enough.
  if (window->WindowContent)
    slot.scale = engine::DOScale(window->WindowContent, 0.f, kCloseDuration).OnComplete(deactivate);
  else if (slot.fade)
    slot.fade.OnComplete(deactivate);  // a window without content still closes when its fade ends
  else
    slot.scale = engine::DOTween::DelayedCall(kCloseDuration, deactivate).SetLink(window);
}
