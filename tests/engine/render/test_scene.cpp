/*
 * Builds a fixed 1080x1920 scene by adding nodes and components to a canvas supplied by the
 * caller; drawing is left to whoever owns the renderer. Three small helpers make plain rectangles,
 * labels and 9-slice panels, and the builder places them by absolute coordinates with y growing
 * upwards. Siblings are added back to front, so the order of the calls decides what covers what.
 * The screenshot tests sample fixed points of this layout, so moving or recolouring an element can
 * break them.
 */
#include "test_scene.hpp"

#include "engine/render/canvas_group.hpp"
#include "engine/render/image.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/text.hpp"
#include "render_fixture.hpp"

namespace render_test {

using namespace engine;

namespace {

const Color kVermilion = Color::Hex("#B22222");
const Color kGold = Color::Hex("#F2C14E");
const Color kInk = Color::Hex("#2B1B17");
const Color kJade = Color::Hex("#2E8B57");

// No sprite is set, so the image fills its rectangle with the plain colour.
Image* Solid(Node* parent, const char* name, Rect r, Color c) {
  auto* img = AddRect(parent, name, r)->AddComponent<Image>();
  img->SetColor(c);
  return img;
}

// The rectangle is relative to the parent, so a label hung under a cell or a tile uses that node's
// own corner as its origin.
Text* Label(Node* parent, const char* name, Rect r, const std::string& text, const char* font, float size,
            Color color, TextAnchor anchor = TextAnchor::MiddleCenter) {
  auto* t = AddRect(parent, name, r)->AddComponent<Text>();
  t->SetText(text);
  t->SetFont(font);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(anchor);
  return t;
}

// A border of 32 on each side keeps the corners unstretched: in a panel 640 by 300, the middle
// that stretches is 576 by 236.
Image* Panel(Node* parent, const char* name, Rect r) {
  auto* img = AddRect(parent, name, r)->AddComponent<Image>();
  img->SetSprite("Sprites/test/panel");
  img->SetType(ImageType::Sliced);
  img->SetBorder({32, 32, 32, 32});
  return img;
}

}  // namespace

// Nodes are appended and nothing is cleared first, so a second call on the same canvas would add a
// second copy of the scene.
void BuildEngineTestScene(Node* canvas) {
  // Banner.
  Solid(canvas, "Banner", {0, 1640, 1080, 280}, kVermilion);
  // Spans y 1628 to 1640 and so ends exactly where the banner begins.
  Solid(canvas, "BannerRule", {0, 1628, 1080, 12}, kGold);
  Label(canvas, "Title", {0, 1700, 1080, 180}, "成语登科", "serif-bold", 136, kGold);
  Label(canvas, "Subtitle", {0, 1652, 1080, 60}, "引擎绘制测试 · Engine test scene", "sans", 34,
        Color::Hex("#F8DDB0"));

  // The seal, and beside it a paragraph in both fonts with mark-up, wrapped inside its panel.
  auto* seal = AddRect(canvas, "Seal", {70, 1300, 256, 256})->AddComponent<Image>();
  seal->SetSprite("Sprites/test/seal");
  Panel(canvas, "IntroPanel", {370, 1280, 640, 300});
  Label(canvas, "IntroTitle", {410, 1480, 560, 70}, "金榜题名", "serif", 56, kInk, TextAnchor::MiddleLeft);
  // Starts 40 units in from the panel's left edge and ends 40 before its right one: 410 to 970
  // inside 370 to 1010.
  auto* intro = Label(canvas, "Intro", {410, 1300, 560, 180},
                      "猜出四字<color=#B22222>成语</color>，一级一级登上<color=#2E8B57>科举</color>之梯；"
                      "<size=40>答对</size>得金币。",
                      "sans", 32, kInk, TextAnchor::UpperLeft);
  intro->SetLineSpacing(1.1f);

  // A row of board cells with idiom characters; the third is selected.
  const char* idiom[] = {"画", "龙", "点", "睛"};
  for (int i = 0; i < 4; ++i) {
    // A step of 230 for cells 210 wide leaves gaps of 20. The cells start at 90, 320, 550 and 780;
    // the last ends at 990, leaving 90 on the right as on the left.
    Rect r{90.f + i * 230.f, 1000, 210, 210};
    auto* cell = AddRect(canvas, "Cell", r)->AddComponent<Image>();
    cell->SetSprite("Sprites/test/cell");
    bool selected = i == 2;
    if (selected) cell->SetColor(Color::Hex("#F6C9B8"));
    // Child of the cell, so its position counts from the cell's corner; the rectangle starts 6
    // units above the cell's bottom edge.
    Label(cell->node(), "Char", {0, 6, 210, 200}, idiom[i], "serif", 140, selected ? kVermilion : kInk);
  }
  Label(canvas, "Pinyin", {0, 930, 1080, 60}, "huà lóng diǎn jīng", "sans", 36, Color::Hex("#6B5A50"));

  // A rotated image with a label that turns with it.
  Node* tilt = AddCentered(canvas, "Tilted", {230, 700}, {260, 260});
  // The rotation belongs to the node, so the tile's image and the label added under it turn
  // together.
  tilt->SetLocalEulerAngles({0, 0, -12});
  auto* tile = tilt->AddComponent<Image>();
  tile->SetColor(kJade);
  Label(tilt, "Luck", {0, 0, 260, 260}, "福", "serif-bold", 170, kGold);
  Label(canvas, "TiltNote", {80, 500, 300, 50}, "旋转 −12°", "sans", 30, kInk);

  // A radial fill over its ring, at 70 %.
  auto* track = AddCentered(canvas, "RingTrack", {830, 700}, {240, 240})->AddComponent<Image>();
  track->SetSprite("Sprites/test/ring");
  track->SetColor({0.55f, 0.45f, 0.35f, 0.25f});
  auto* ring = AddCentered(canvas, "Ring", {830, 700}, {240, 240})->AddComponent<Image>();
  ring->SetSprite("Sprites/test/ring");
  ring->SetType(ImageType::Filled);
  ring->SetFillMethod(FillMethod::Radial360);
  // The origin is a plain int because each fill method has its own enum of origins, hence the
  // cast.
  ring->SetFillOrigin(static_cast<int>(Origin360::Top));
  // 0.7 of a full turn is 252 degrees.
  ring->SetFillAmount(0.7f);
  Label(canvas, "RingValue", {730, 650, 200, 100}, "70%", "sans-bold", 48, kVermilion);
  Label(canvas, "RingNote", {680, 500, 300, 50}, "径向填充", "sans", 30, kInk);

  // A half-faded group over a striped strip: the stripes show through.
  for (int i = 0; i < 9; ++i)
    Solid(canvas, "Stripe", {60.f + i * 110.f, 250, 55, 200}, i % 2 ? kGold : kVermilion);
  // Covers y 280 to 420 while the stripes run from 250 to 450, so 30 units of bare stripe remain
  // above and below for comparison. At (110, 300) it lies over the first stripe, which the
  // screenshot test expects to be half vermilion, half ink.
  Node* faded = AddRect(canvas, "Faded", {100, 280, 880, 140});
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  faded->AddComponent<Image>()->SetColor(kInk);
  Label(faded, "FadedLabel", {0, 0, 880, 140}, "半透明面板 CanvasGroup α = 0.5", "sans", 44, Color::White());

  // A mask clipping a line too long for it.
  Node* mask = AddRect(canvas, "Mask", {100, 90, 880, 110});
  mask->AddComponent<Image>()->SetColor(Color::Hex("#EAD9B8"));
  mask->AddComponent<RectMask2D>();
  // The 24 ideographs alone take 24 × 52 = 1248 units, more than the mask's 880, so the line runs
  // past the right edge and is cut there.
  Label(mask, "Ticker", {20, 0, 1600, 110}, "一帆风顺 · 二龙腾飞 · 三羊开泰 · 四季平安 · 五福临门 · 六六大顺",
        "serif", 52, kVermilion, TextAnchor::MiddleLeft)
      ->SetWrap(false);
  // Added to the canvas and not to the mask, because it lies below the mask's rectangle and would
  // be clipped away as its child.
  Solid(canvas, "MaskEdge", {100, 86, 880, 4}, kGold);
}

}  // namespace render_test
