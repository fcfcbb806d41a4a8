/*
 * Binds a tray button to its text child and passes its tap to the running FillManager, which reads
 * the id and character stored here. OnFill puts the button in use and Rest frees it; showing it
 * again is left to the manager.
 */
#include "puzzle/fill_grid.hpp"

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "puzzle/fill_manager.hpp"

void FillGrid::Awake() {
  EnsureRefs();
}

void FillGrid::EnsureRefs() {
  if (bound_ || !node()) return;
  // Set before the lookups, so missing children are reported once and the tap listener is added
  // once.
  bound_ = true;
  word = engine::RequireChild<engine::Text>(this, "word");
  fill = node()->GetComponent<engine::Button>();
  if (!fill) {
    engine::ReportMissingReference(node(), ".", "Button");
    return;
  }
  fill->onClick.AddListener([this] {
    if (FillManager::Instance)
      FillManager::Instance->OnFillHandler(this);
    else
      engine::Log::Error("FillGrid: a candidate was tapped but there is no FillManager");
  });
}

void FillGrid::OnFill(int id_, const std::string& c) {
  EnsureRefs();
  id = id_;
  wordChar = c;
  if (word) word->SetText(c);
  isUsed = true;
}

void FillGrid::Rest(bool hide) {
  id = 0;
  wordChar.clear();
  if (word) word->SetText("");
  isUsed = false;
  if (hide) node()->SetActive(false);
}
