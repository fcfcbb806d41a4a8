#pragma once
// One idiom of the level-complete window: it shows the idiom and, when tapped, opens the explanation
// window (ExplainWindow) with its own record.
//
// Its parts, found in Awake: the Button on its own node (ExplainItemClick) and the child "Word" (Text).
#include <string>

#include "engine/core/component.hpp"
#include "windows/explain_window_data.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ExplainItem : public engine::ComponentT<ExplainItem> {
 public:
  ExplainItem() = default;

  void Awake() override;
  void Start() override;

  // Remembers the idiom, shows its text and points the record at it.
  void Show(int id, const std::string& word);
  // Opens the explanation window with this item's record.
  void ExplainItemClickHandler();

  int idiomId = 0;
  engine::Text* Word = nullptr;
  engine::Button* ExplainItemClick = nullptr;
  ExplainWindowData explainWindowData;
};
