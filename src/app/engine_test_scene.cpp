/*
 * Awake builds a hidden character node under the tile and hooks the button; each press runs
 * Toggle, which flips filled_ and derives the sprite, the character's visibility and the tween
 * from it.
 */
#include "app/engine_test_scene.hpp"

#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"

void EngineTestScene::Awake() {
  blank_ = engine::RequireChild(this, "Canvas/Board/Tile2");
  auto* button = engine::RequireChild<engine::Button>(this, "Canvas/StartButton");
  // No listener is added when either node is missing, so Toggle can use blank_ and character_
  // unchecked.
  if (!blank_ || !button) return;
  character_ = blank_->CreateChild("Char");
  character_->SetAnchors({0, 0}, {1, 1});
  character_->SetSizeDelta({0, 0});
  auto* text = character_->AddComponent<engine::Text>();
  text->SetFont("serif");
  text->SetFontSize(120);
  text->SetColor(engine::Color::Hex("#B22222"));
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetText("点");
  character_->SetActive(false);
  button->onClick.AddListener([this] { Toggle(); });
}

void EngineTestScene::Toggle() {
  filled_ = !filled_;
  if (auto* image = blank_->GetComponent<engine::Image>())
    image->SetSprite(filled_ ? "Sprites/ui/tile" : "Sprites/ui/tile_blank", {200, 200});
  character_->SetActive(filled_);
  if (filled_) {
    // The tween needs a start away from its target of 1.
    blank_->SetLocalScale({1.2f, 1.2f, 1});
    engine::DOScale(blank_, 1.f, 0.3f).SetEase(engine::Ease::OutBack);
  }
}
