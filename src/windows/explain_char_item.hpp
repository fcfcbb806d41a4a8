#pragma once
// One character of the explanation window with its pinyin syllable above it. Its nodes, found in Awake:
// "Char" and "Pron" (Texts).
#include <string>

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

class ExplainCharItem : public engine::ComponentT<ExplainCharItem> {
 public:
  ExplainCharItem() = default;

  void Awake() override;
  void Show(const std::string& character, const std::string& syllable);

  engine::Text* Char = nullptr;
  engine::Text* Pron = nullptr;
};
