#pragma once
// One square of the 9 x 9 board: a given character, or a blank the player fills with a candidate from
// the tray. It judges what is placed in it, and shows its state (GridState) with a face, a highlight
// behind it and the character's colour; a wrong fill shakes, a solved cell pulses.
//
// Template (resources/UI/Grid.json): the node with this component and a Button, and the children
// "back" (Image, the highlight), "content" (Image, the face) and "word" (Text, the character).
// Properties:
//   "fillSprites": [blank/selected face, solved face, plain face]  (sprite resource paths)
//   "Default":     the normal character colour ("#2B1B17")
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"
#include "puzzle/grid_state.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class Idiom;

class Grid : public engine::ComponentT<Grid> {
 public:
  // The shake's face tint and character colour (the palette's gold and vermilion).
  static constexpr engine::Color kYellow{242 / 255.f, 193 / 255.f, 78 / 255.f};
  static constexpr engine::Color kRed{178 / 255.f, 34 / 255.f, 34 / 255.f};
  // Shake: x + 5 and back, 0.1 s a way, six ways. Pulse: scale 1.2 and back, 0.1 s a way.
  static constexpr float kShakeDistance = 5.f;
  static constexpr float kShakeDuration = 0.1f;
  static constexpr int kShakeLoops = 6;
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseDuration = 0.1f;
  static constexpr int kPulseLoops = 2;

  Grid() = default;

  void Awake() override;
  static constexpr auto Properties() {
    return std::tuple{engine::Property("fillSprites", &Grid::fillSprites, ReadFillSprites),
                      engine::Property("Default", &Grid::Default)};
  }

  // Id, board coordinates, a width x width square, and the tap.
  void Init(int id, int indexX, int indexY, float width);
  void RestPos();
  // Moves the cell by -offset from where it stands.
  void SetOffsetPos(engine::Vec3 offset);
  // Shows the cell with its correct character and registers the idiom through it.
  void OnFill(const std::string& c, Idiom* idiom);
  // Makes the cell a blank: no text, Alternative.
  void OnBlank();
  void SetState(GridState state, bool click = false);
  // Places a candidate: a candidate already here goes back to the tray.
  void SetFill(int candidateId, const std::string& c);
  // Judges the idioms through the cell after a placement.
  bool AttemptFill();
  bool IsFillSuccess();
  void SetFillSuccessHandler();
  void FailAnimation();
  void SuccessAnimation();
  // Takes the placed candidate back to the tray.
  void RestFill();
  // Clears the cell between levels: no candidate, no idioms, home position, hidden. A cell the next
  // level shows again at once may stay shown (`hide` false), which spares its controls a disable and
  // enable.
  void Rest(bool hide = true);
  // The tap: only a blank reacts; a placed candidate is taken back and the cell becomes selected.
  void OnClick();

  // The shown character ("" for none).
  const std::string& text() const;

  engine::Text* word = nullptr;
  engine::Image* back = nullptr;
  engine::Image* content = nullptr;
  engine::Button* onclick = nullptr;
  // Exactly 3: a shorter or longer list is reported and fitted.
  static void ReadFillSprites(Grid& self, const engine::PropertyReader& in, std::string_view key);

  std::vector<std::string> fillSprites{"", "", ""};
  engine::Color Default = engine::Color::Black();
  engine::Rect rect;
  int id = 0;
  int indexX = 0;
  int indexY = 0;
  float TileWidth = 0;
  float TileHeight = 0;
  std::vector<Idiom*> idioms;
  std::string wordChar;
  bool isSpaceGrid = false;
  bool isRight = false;
  GridState state = GridState::Static;
  engine::Vec3 initPos;
  int fillId = -1;
  engine::TweenHandle successTween;
  engine::TweenHandle failedTween;

 private:
  void EnsureRefs();
  void SetFace(int sprite, engine::Color color);
  void SetCharColor(engine::Color color);
  bool bound_ = false;
  bool tapRegistered_ = false;
};
