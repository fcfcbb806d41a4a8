/*
 * Shows one idiom as a tappable entry and opens its explanation. Show must set the id before a tap
 * means anything, as the click handler passes on only the record that Show filled.
 */
#include "windows/explain_item.hpp"

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "windows/ui_manager.hpp"

void ExplainItem::Awake() {
  Word = engine::RequireChild<engine::Text>(this, "Word");
  ExplainItemClick = GetComponent<engine::Button>();
  if (!ExplainItemClick) engine::ReportMissingReference(node(), ".", "Button");
  explainWindowData.idiomId = 0;
}

void ExplainItem::Start() {
  if (ExplainItemClick) ExplainItemClick->onClick.AddListener([this] { ExplainItemClickHandler(); });
}

void ExplainItem::Show(int id, const std::string& word) {
  idiomId = id;
  if (Word) Word->SetText(word);
  explainWindowData.idiomId = id;
}

void ExplainItem::ExplainItemClickHandler() {
  if (!UIManager::Instance) {
    engine::Log::Error("ExplainItem: no window manager to open the explanation");
    return;
  }
  // The record is passed by address and ExplainWindow keeps a pointer to it, so this item must
  // outlive that use.
  UIManager::Instance->ShowWindow(WindowType::ExplainWindow, &explainWindowData);
}
