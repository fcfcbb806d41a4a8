#pragma once
// One candidate button of the tray: a character and the id of the blank it was made for (a candidate is
// identified by that id; there is one per blank of the level).
//
// Template (resources/UI/FillGrid.json): the node with this component and a Button, and the child
// "word" (Text, the character).
#include <string>

#include "engine/core/component.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class FillGrid : public engine::ComponentT<FillGrid> {
 public:
  FillGrid() = default;

  // Finds its children and wires its tap to FillManager::OnFillHandler.
  void Awake() override;

  // Made for blank `id`, showing `c`, in use by the current level.
  void OnFill(int id, const std::string& c);
  // Back to the pool: id 0, no text, not in use, hidden (or left shown when it is taken again at once).
  void Rest(bool hide = true);

  int id = 0;
  engine::Text* word = nullptr;
  engine::Button* fill = nullptr;
  bool isUsed = false;
  std::string wordChar;

 private:
  void EnsureRefs();
  bool bound_ = false;
};
