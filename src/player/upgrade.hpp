#pragma once
// One part of the player's portrait on the main screen (the head, the body or the rank plaque): it shows
// the picture of the rank it holds, and advances when the player claims a promotion.
//
// Template keys: "name" — its picture set ("character_head", "character_body" or "fame"); "image" — the
// path of the child with the Image it drives (default "Image"). A child "Title" with a Text shows the
// title of the rank held (the plaque's caption). Its grade is stored under
// "Grade_<name>" (Grade_character_head), default 0.
//
// Init (called by UpgradeManager::Init) reads the grade, shows its picture and subscribes the part's
// check and promotion handlers to Main (once per part). A promotion shows an "Effect_Steam" effect from
// the run's effect pool (GameNeeds::PlaceEffect).
#include <functional>
#include <string>

#include "engine/core/component.hpp"

namespace engine {
class Image;
}

class Upgrade : public engine::ComponentT<Upgrade> {
 public:
  static constexpr const char* kEffectName = "Effect_Steam";
  static constexpr const char* kGradeKeyFormat = "Grade_{0}";

  // An effect from the run's effect pool by name, placed under `parent`; null when there is none.
  static engine::Node* GetEffect(const std::string& name, engine::Node* parent);

  Upgrade();

  static constexpr auto Properties() {
    return std::tuple{engine::Property("name", &Upgrade::name),
                      engine::Property("image", &Upgrade::imagePath_)};
  }
  void Awake() override;

  void Init();
  // Shows picture gradeId of the set at its natural size, with the picture's own pivot, kept centred on
  // the part.
  void SetSprite();
  // True when the rank reached with `passed` levels is above the held grade.
  bool CheckUpgradeHandler(int passed);
  // Advances to the rank reached (possibly several at once, up to the set's last picture) with the steam.
  void UpgradeHandler(int passed);

  // "Grade_<name>".
  std::string GradeKey() const;

  engine::Image* image = nullptr;
  std::string name;
  int gradeId = 0;

 private:
  std::string imagePath_ = "Image";
  std::string subscriptionKey_;
};
