#pragma once
// The emperor beside the exam's progress bar: seven head and seven body pictures, one pair shown at a
// time; each right answer moves to the next pair, so the pictures cycle every seven answers.
//
// Template: the component (on the exam screen's root) with the properties "EmperorHeads" and
// "EmperorBodys" (seven sprite paths each); the images are the children "Top/Emperor/EmperorBody"
// and "Top/Emperor/EmperorHead".
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Image;
}

class EmperorManager : public engine::ComponentT<EmperorManager> {
 public:
  static constexpr int kPictures = 7;
  static EmperorManager* Instance;

  EmperorManager() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("EmperorHeads", &EmperorManager::EmperorHeads, ReadPictures),
                      engine::Property("EmperorBodys", &EmperorManager::EmperorBodys, ReadPictures)};
  }
  void Awake() override;
  void OnDestroy() override;

  // Shows head and body number index modulo 7, each at its picture's natural size.
  void Changer(int index);
  // The picture number shown last (-1 before the first Changer).
  int current() const { return current_; }

  // An empty list keeps the pictures there are.
  static void ReadPictures(EmperorManager& self, const engine::PropertyReader& in, std::string_view key);
  void OnLoaded(const engine::PropertyReader& in) override;

  std::vector<std::string> EmperorHeads;
  std::vector<std::string> EmperorBodys;
  engine::Image* EmperorHead = nullptr;
  engine::Image* EmperorBody = nullptr;

 private:
  int current_ = -1;
};
