/*
 * Keeps one portrait part at the picture of its stored grade and moves it up when a promotion is
 * claimed. Init loads the grade, draws it and hands Main two callbacks: the check just answers
 * whether a higher rank is reached, while the upgrade callback changes gradeId, stores it and
 * redraws. Both get the rank from UpgradeManager, whose pictures and rank rows must be loaded
 * before Init runs.
 */
#include "player/upgrade.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/resources/template.hpp"
#include "engine/store/kv_store.hpp"
#include "player/game_needs.hpp"
#include "player/main.hpp"
#include "player/upgrade_manager.hpp"
#include "util/text_format.hpp"

namespace {

// Numbers the instances, so that parts with the same name still subscribe under different keys:
// "Upgrade#1", "Upgrade#2".
std::atomic<int> nextPart{1};

std::string NewSubscriptionKey() {
  return "Upgrade#" + std::to_string(nextPart++);
}

}  // namespace

engine::Node* Upgrade::GetEffect(const std::string& name, engine::Node* parent) {
  return GameNeeds::Get().PlaceEffect(name, parent);
}

Upgrade::Upgrade() : subscriptionKey_(NewSubscriptionKey()) {}

void Upgrade::Awake() {
  image = engine::RequireChild<engine::Image>(this, imagePath_);
}

std::string Upgrade::GradeKey() const {
  return Format(kGradeKeyFormat, name);
}

void Upgrade::Init() {
  gradeId = engine::KeyValueStore::Default().GetInt(GradeKey(), 0);
  SetSprite();
  if (!Main::instance) {
    engine::Log::Errorf("[Upgrade] {}: no Main to follow the promotions", node()->Path());
    return;
  }
  // Each callback tests the token before it touches `this`: once the part is gone, the check
  // answers false and the upgrade does nothing.
  auto life = LifeToken();
  Main::instance->SubscribeCheckUpgrade(subscriptionKey_ + ".check", [this, life](int passed) {
    return !life.expired() && CheckUpgradeHandler(passed);
  });
  Main::instance->SubscribeUpgrade(subscriptionKey_ + ".upgrade", [this, life](int passed) {
    if (!life.expired()) UpgradeHandler(passed);
  });
}

void Upgrade::SetSprite() {
  UpgradeManager* manager = UpgradeManager::Instance();
  if (!image || !manager) return;
  const std::string picture = manager->GetUpgradeSprite(name, gradeId);
  if (picture.empty()) return;
  image->SetSprite(picture);
  image->SetNativeSize();
  // The picture's own pivot, from its bounds around that pivot (centre and half extent, in units).
  engine::Vec2 pivot{0.5f, 0.5f};
  if (const engine::Sprite* sprite = image->sprite()) {
    const engine::Vec2 size = sprite->size();
    // For a sprite of 100 x 200 with pivot (0.5, 0.25) the centre is (0, 50) and the extent (50,
    // 100), which gives back (0.5, 0.25). A sprite without area keeps the middle and avoids a
    // division by zero.
    const engine::Vec2 extent{size.x * 0.5f, size.y * 0.5f};
    const engine::Vec2 centre{(0.5f - sprite->pivot().x) * size.x, (0.5f - sprite->pivot().y) * size.y};
    if (extent.x > 0 && extent.y > 0)
      pivot = {0.5f - (centre.x / extent.x) * 0.5f, 0.5f - (centre.y / extent.y) * 0.5f};
  }
  // A part may carry the title of the rank it shows (the plaque's "Title" text).
  if (engine::Node* titleNode = node()->Find("Title"))
    if (auto* title = titleNode->GetComponent<engine::Text>();
        title && gradeId < static_cast<int>(manager->FameObjects.size()))
      title->SetText(manager->FameObjects[gradeId]->fame);
  engine::Node* n = image->node();
  n->SetPivot(pivot);
  // The size has to be read after SetNativeSize. The offset cancels the pivot: with pivot.y 0.25
  // and height 200 the node goes to y = -50.
  const engine::Vec2 size = n->size();
  n->SetLocalPosition({(pivot.x - 0.5f) * size.x, (pivot.y - 0.5f) * size.y, 0});
}

bool Upgrade::CheckUpgradeHandler(int passed) {
  UpgradeManager* manager = UpgradeManager::Instance();
  if (!manager) return false;
  const int reached = manager->GetCurLevelId(passed);
  return reached != -1 && gradeId < reached;
}

void Upgrade::UpgradeHandler(int passed) {
  UpgradeManager* manager = UpgradeManager::Instance();
  if (!manager) return;
  const int reached = manager->GetCurLevelId(passed);
  if (reached == -1 || gradeId >= reached) return;
  const int last = static_cast<int>(manager->GetUpgradeSprites(name).size()) - 1;
  // An unknown or empty set gives last = -1 and also stops here. Grade 2 with rank 5 reached and
  // four pictures (last = 3) goes to 3.
  if (gradeId >= last) return;
  if (engine::Node* steam = GetEffect(kEffectName, node())) {
    steam->SetAsFirstSibling();  // behind the part's picture
    steam->SetLocalPosition({0, 0, 0});
    steam->SetLocalScale({1, 1, 1});
  }
  gradeId = std::min(reached, last);  // a promotion may skip ranks, never past the last picture
  engine::KeyValueStore::Default().SetInt(GradeKey(), gradeId);
  SetSprite();
}
