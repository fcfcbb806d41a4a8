/*
 * Writes one character and its syllable into two text nodes found in Awake; empty strings blank
 * the slot.
 */
#include "windows/explain_char_item.hpp"

#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"

void ExplainCharItem::Awake() {
  Char = engine::RequireChild<engine::Text>(this, "Char");
  Pron = engine::RequireChild<engine::Text>(this, "Pron");
}

void ExplainCharItem::Show(const std::string& character, const std::string& syllable) {
  if (Char) Char->SetText(character);
  if (Pron) Pron->SetText(syllable);
}
