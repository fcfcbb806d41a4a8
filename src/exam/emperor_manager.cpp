/*
 * Shows the chosen emperor by setting a head and a body picture from two parallel lists. The lists
 * are read from properties, Awake finds the two images and publishes Instance, and Changer then
 * applies one number to both. Awake has to run before Changer, because Show does nothing with a
 * null image.
 */
#include "exam/emperor_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/require_child.hpp"

EmperorManager* EmperorManager::Instance = nullptr;

namespace {

void Show(engine::Image* image, const std::vector<std::string>& pictures, int index, const char* what) {
  if (!image) return;
  // Only the upper bound is tested here; Changer never passes a negative index. When a picture is
  // missing, the previous one stays.
  if (index >= static_cast<int>(pictures.size()) || pictures[static_cast<size_t>(index)].empty()) {
    engine::Log::Warningf("EmperorManager: no {} picture number {}", what, index);
    return;
  }
  image->SetSprite(pictures[static_cast<size_t>(index)]);
  // Without a renderer the picture's size is not known; the template's size then stays.
  image->SetNativeSize();
}

}  // namespace

void EmperorManager::ReadPictures(EmperorManager& self, const engine::PropertyReader& in,
                                  std::string_view key) {
  std::vector<std::string> pictures;
  in.ReadJson(key, pictures);
  // An empty result keeps the list already there.
  if (!pictures.empty()) (key == "EmperorHeads" ? self.EmperorHeads : self.EmperorBodys) = pictures;
}

void EmperorManager::OnLoaded(const engine::PropertyReader& in) {
  if (EmperorHeads.size() != kPictures || EmperorBodys.size() != kPictures)
    engine::Log::Warningf("{}: EmperorManager should have {} heads and bodies, has {} and {}", in.where(),
                          kPictures, EmperorHeads.size(), EmperorBodys.size());
}

void EmperorManager::Awake() {
  Instance = this;
  EmperorHead = engine::RequireChild<engine::Image>(this, "Top/Emperor/EmperorHead");
  EmperorBody = engine::RequireChild<engine::Image>(this, "Top/Emperor/EmperorBody");
}

void EmperorManager::OnDestroy() {
  // A later instance may have taken over Instance; destroying the older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void EmperorManager::Changer(int index) {
  // The C++ remainder keeps the sign, so the second step lifts negatives: -1 becomes kPictures -
  // 1, and kPictures itself becomes 0.
  const int i = ((index % kPictures) + kPictures) % kPictures;
  current_ = i;
  Show(EmperorHead, EmperorHeads, i, "head");
  Show(EmperorBody, EmperorBodys, i, "body");
}
