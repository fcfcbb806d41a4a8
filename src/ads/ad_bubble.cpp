/*
 * Shows a gift picture on a clickable bubble and turns a tap into the gift window. Init has to set
 * the type before a tap, because the same record that it fills is handed to the window by address.
 */
#include "ads/ad_bubble.hpp"

#include <nlohmann/json.hpp>

#include "ads/ad_bubble_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/json_source.hpp"
#include "engine/ui/button.hpp"
#include "windows/ui_manager.hpp"

// With a wrong type or count the default pictures stay, so the list keeps one entry for each gift.
void ADBubble::ReadPictures(ADBubble& self, const engine::PropertyReader& in, std::string_view key) {
  std::vector<std::string> pictures;
  if (engine::FromJson(*in.Find(key), pictures, in.where()) && pictures.size() == 2)
    self.bubbles = pictures;
  else
    engine::Log::Warning(in.where() + ": ADBubble 'bubbles' needs two pictures");
}

void ADBubble::Awake() {
  img = GetComponent<engine::Image>();
  clock = GetComponent<engine::Button>();
  if (!img || !clock) {
    engine::Log::Error("load error: ADBubble at '" + node()->Path() + "' needs an Image and a Button");
    return;
  }
  // The listener holds a raw pointer to this component, so it checks the life token first and does
  // nothing once the component is gone.
  std::weak_ptr<void> life = LifeToken();
  clock->onClick.AddListener([this, life] {
    if (!life.expired()) OnClick();
  });
}

void ADBubble::Init(AdBubbleType t) {
  type = t;
  data.type = t;
  // The type's numeric value is the index into the pictures.
  const size_t i = static_cast<size_t>(t);
  if (img && i < bubbles.size()) img->SetSprite(bubbles[i]);
}

void ADBubble::OnClick() {
  if (UIManager::Instance)
    UIManager::Instance->ShowWindow(WindowType::AdBubbleWindow, &data);
  else
    engine::Log::Warning("ADBubble: no window manager to open the gift window");
  if (ADBubbleManager::Instance) ADBubbleManager::Instance->HideBubble();
}
