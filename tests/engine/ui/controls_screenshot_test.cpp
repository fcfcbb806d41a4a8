// A panel with one of each control, drawn by the offscreen renderer: the picture in docs/screens comes
// from here (IDIOM_DOC_SCREENS=1 writes it there; it always goes to the build folder).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::AddRect;
using ui_test::AddStretched;

namespace {

// The pixel checks at the end compare the drawn picture with kJade and kPaper, so the parts they
// sample are drawn in these colours at full alpha.
const Color kVermilion = Color::Hex("#B22222");
const Color kGold = Color::Hex("#F2C14E");
const Color kInk = Color::Hex("#2B1B17");
const Color kPaper = Color::Hex("#F4E9D3");
const Color kJade = Color::Hex("#2E8B57");

Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

// A border above 0 makes the image a nine-slice with the same border on all four sides, so the
// corners keep their size while the middle stretches; 0 leaves the default type, as for the check
// mark and the knob.
Image* Sprite(Node* n, const char* name, Color color, float border) {
  auto* img = n->AddComponent<Image>();
  img->SetSprite(std::string("Sprites/ui/controls/") + name);
  img->SetColor(color);
  if (border > 0) {
    img->SetType(ImageType::Sliced);
    img->SetBorder({border, border, border, border});
  }
  return img;
}

Text* Label(Node* n, const std::string& s, float size, Color color, TextAnchor align,
            const char* font = "sans") {
  auto* t = n->AddComponent<Text>();
  t->SetFont(font);
  t->SetText(s);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  return t;
}

// A stretched child with margins (left, bottom, right, top).
Node* Inset(Node* parent, const std::string& name, float l, float b, float r, float t) {
  Node* n = AddStretched(parent, name);
  // With the pivot in the lower left corner the anchored position is simply the left and bottom
  // margins, and the negative size delta takes both pairs of margins off the parent's size. The
  // title, with 1220 below and 50 above in a panel 1380 high, is left 110 units of height.
  n->SetPivot({0, 0});
  n->SetAnchoredPosition({l, b});
  n->SetSizeDelta({-(l + r), -(b + t)});
  return n;
}

class ControlsScreenshotTest : public ui_test::UiFixture {
 protected:
  ControlsScreenshotTest() {
    // The resource root is static state: the old one is kept for the destructor to put back, or
    // later tests would inherit this one.
    previousRoot = Resources::Root();
    Resources::SetRoot(std::filesystem::path(IDIOM_SOURCE_DIR) / "resources");
    auto r = std::make_unique<OffscreenRenderer>(Vec2{1080, 1500});
    // The raw pointer is taken before the move below leaves r empty; from then on the world owns
    // the renderer.
    renderer = r.get();
    renderer->SetClearColor(kInk);
    world.SetRenderer(std::move(r));
    canvas->SetSizeDelta({1080, 1500});
  }
  ~ControlsScreenshotTest() override { Resources::SetRoot(previousRoot); }

  // Builds the children first, then hands them to the toggle: the box as its target graphic, the
  // check node as the mark for "on". The label starts at 104, 24 units right of the 80 wide box.
  Toggle* AddToggle(Node* parent, const std::string& name, const std::string& label, float x, float y) {
    Node* n = AddRect(parent, name, {x, y, 320, 80});
    Node* box = AddRect(n, "Box", {0, 0, 80, 80});
    Sprite(box, "frame", Color::White(), 24);
    Node* check = Inset(box, "Checkmark", 8, 8, 8, 8);
    Sprite(check, "check", kJade, 0);
    Label(Inset(n, "Label", 104, 0, 0, 0), label, 44, kInk, TextAnchor::MiddleLeft);
    auto* t = n->AddComponent<Toggle>();
    t->SetTargetGraphic(box->GetComponent<Image>());
    t->SetGraphic(check);
    return t;
  }

  std::filesystem::path previousRoot;
  OffscreenRenderer* renderer = nullptr;
};

TEST_F(ControlsScreenshotTest, APanelOfControlsDrawsInThePalette) {
  Node* panel = AddRect(canvas, "Panel", {60, 60, 960, 1380});
  Sprite(panel, "panel", Color::White(), 44);
  Label(Inset(panel, "Title", 0, 1220, 0, 50), "控件一览", 72, kInk, TextAnchor::MiddleCenter, "serif-bold");

  // A button of the game's kind.
  Node* start = AddRect(panel, "Start", {230, 1040, 500, 130});
  Sprite(start, "round", kVermilion, 24);
  Label(AddStretched(start, "Label"), "开始闯关", 56, kPaper, TextAnchor::MiddleCenter, "sans-bold");
  start->AddComponent<Button>()->SetTransition(SelectionTransition::Scale);

  // Two toggles, on and off.
  Toggle* music = AddToggle(panel, "Music", "背景音乐", 110, 900);
  Toggle* sound = AddToggle(panel, "Sound", "音效", 530, 900);
  music->SetIsOn(true);
  sound->SetIsOn(false);

  // A slider at 0.6.
  Label(AddRect(panel, "VolumeLabel", {110, 780, 140, 80}), "音量", 44, kInk, TextAnchor::MiddleLeft);
  // Fixed text, not bound to the slider: a change of the value set below has to be repeated here.
  Label(AddRect(panel, "VolumeValue", {730, 780, 120, 80}), "60%", 40, kInk, TextAnchor::MiddleRight);
  Node* volume = AddRect(panel, "Volume", {250, 802, 440, 36});
  Sprite(volume, "pill_36", WithAlpha(kInk, 0.18f), 18);
  Sprite(AddStretched(AddStretched(volume, "Fill Area"), "Fill"), "pill_36", kJade, 18);
  Node* handle = AddStretched(AddStretched(volume, "Handle Slide Area"), "Handle");
  // The size delta adds to the stretched size, so the knob is 36 + 28 = 64 units high on a bar of
  // 36.
  handle->SetSizeDelta({64, 28});
  Sprite(handle, "knob", Color::White(), 0);
  // Unlike the toggle, the slider is handed no nodes and has to find its fill and handle itself,
  // so both are in place before it is added.
  auto* slider = volume->AddComponent<Slider>();
  slider->SetValue(0.6f);

  // A scroll view of level rows with a scroll bar.
  Node* list = AddRect(panel, "List", {80, 250, 800, 500});
  Sprite(list, "frame", kPaper, 24);
  Node* viewport = Inset(list, "Viewport", 8, 8, 8, 8);
  viewport->AddComponent<Image>()->SetColor(Color::Clear());
  viewport->AddComponent<RectMask2D>();
  Node* content = viewport->CreateChild("Content");
  // Anchored to the viewport's top edge with the pivot there too, the content grows downwards as
  // rows are added, and its width follows the viewport.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* rows = content->AddComponent<VerticalLayoutGroup>();
  rows->spacing = 10;
  // Left, right, top, bottom. The 48 on the right ends the rows at 792 - 48 = 744 in the list's
  // units, clear of the bar that starts at 766.
  rows->padding = {14, 48, 14, 14};
  rows->stretchChildren = true;
  // The content takes its height from the rows: 14 + 10 x 92 + 9 x 10 + 14 = 1038. The viewport
  // shows 484 of that, so 554 units are left to scroll.
  rows->fitContent = true;
  const char* idioms[] = {"画龙点睛", "守株待兔", "亡羊补牢", "对牛弹琴", "井底之蛙",
                          "掩耳盗铃", "画蛇添足", "杯弓蛇影", "刻舟求剑", "拔苗助长"};
  for (int i = 0; i < 10; ++i) {
    Node* row = content->CreateChild("Row" + std::to_string(i));
    // Only the height counts here; stretchChildren sets the width to 784 - 14 - 48 = 722.
    row->SetSizeDelta({0, 92});
    Sprite(row, "round", i % 2 ? WithAlpha(kGold, 0.28f) : WithAlpha(kGold, 0.6f), 20);
    Label(Inset(row, "Level", 28, 0, 0, 0), "第 " + std::to_string(i + 1) + " 关", 38, kVermilion,
          TextAnchor::MiddleLeft, "sans-bold");
    Label(Inset(row, "Idiom", 200, 0, 0, 0), idioms[i], 44, kInk, TextAnchor::MiddleLeft, "serif");
    Label(Inset(row, "Stars", 0, 0, 28, 0), i < 6 ? "★★★" : "☆☆☆", 36, i < 6 ? kJade : WithAlpha(kInk, 0.35f),
          TextAnchor::MiddleRight);
  }
  Node* barNode = AddRect(list, "Scrollbar", {800 - 14 - 20, 16, 20, 500 - 32});
  Sprite(barNode, "pill_20", WithAlpha(kInk, 0.15f), 10);
  Sprite(AddStretched(AddStretched(barNode, "Sliding Area"), "Handle"), "pill_20", kVermilion, 10);
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  scroll->SetVerticalScrollbar(barNode->AddComponent<Scrollbar>());
  scroll->movementType = ScrollMovementType::Clamped;

  // An empty, focused input field: the placeholder shows and the caret blinks at its start.
  Node* name = AddRect(panel, "Name", {80, 100, 800, 110});
  Sprite(name, "frame", Color::White(), 24);
  Label(Inset(name, "Text", 32, 0, 32, 0), "", 44, kInk, TextAnchor::MiddleLeft);
  Label(Inset(name, "Placeholder", 32, 0, 32, 0), "请输入昵称", 44, WithAlpha(kInk, 0.4f),
        TextAnchor::MiddleLeft);
  auto* field = name->AddComponent<InputField>();
  field->SetCharacterLimit(8);

  Frame();  // the rows are laid out
  // The position is a fraction of the overflow, which exists only once the layout has given the
  // content its height. 1 is the top, so 0.75 moves the content up by a quarter of 554, about 138
  // units.
  scroll->SetVerticalNormalizedPosition(0.75f);
  field->ActivateInputField();
  Frame();
  Frame();

  EXPECT_FALSE(Log::HistoryContains("load error"));
  EXPECT_FALSE(Log::HistoryContains("cannot"));
  EXPECT_NEAR(slider->value(), 0.6f, 1e-6f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-3f);
  // The caret blinks, so this holds only while few frames have passed since the activation.
  EXPECT_TRUE(field->caret()->activeSelf());

  // Jade where the slider is filled, not past the handle.
  auto near = [](Color a, Color b) {
    // Allows about 15 steps of 255 in each channel and ignores alpha.
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
  };
  // Both points lie at mid-height of the bar, 802 + 18 = 820 in the panel, which itself starts at
  // 60. The value 0.6 puts the handle near 264 of the 440 units; 0.3 samples at 132, inside the
  // fill, and 0.85 at 374, beyond the 64 wide knob.
  EXPECT_TRUE(near(renderer->ReadCanvas({60 + 250 + 440 * 0.3f, 60 + 820}), kJade));
  EXPECT_FALSE(near(renderer->ReadCanvas({60 + 250 + 440 * 0.85f, 60 + 820}), kJade));
  // The check mark shows in the toggle that is on only.
  auto jadeIn = [&](Rect r) {
    // Counts jade samples on a grid 2 units apart, so an 80x80 box gives 1600 of them. Asking for
    // more than 40 proves a mark is there without depending on its exact shape.
    int n = 0;
    for (float x = r.x; x < r.x + r.width; x += 2)
      for (float y = r.y; y < r.y + r.height; y += 2) n += near(renderer->ReadCanvas({x, y}), kJade);
    return n;
  };
  EXPECT_GT(jadeIn({60 + 110, 60 + 900, 80, 80}), 40);
  EXPECT_EQ(jadeIn({60 + 530, 60 + 900, 80, 80}), 0);
  // The rows are clipped to the viewport: just above it the list's face shows.
  EXPECT_TRUE(near(renderer->ReadCanvas({60 + 400, 60 + 250 + 500 - 4}), kPaper));

  std::filesystem::path out = std::filesystem::path(IDIOM_BINARY_DIR) / "screens" / "engine_ui_controls.png";
  std::filesystem::create_directories(out.parent_path());
  // The EXPECT checks above do not end the test, so the picture is written even when one of them
  // failed. A failed save does end it, before the docs copy.
  ASSERT_TRUE(renderer->SavePNG(out));
  // An unset variable gives a null pointer, which must be ruled out before the string is built
  // from it.
  if (const char* doc = std::getenv("IDIOM_DOC_SCREENS"); doc && std::string(doc) == "1") {
    ASSERT_TRUE(renderer->SavePNG(std::filesystem::path(IDIOM_SOURCE_DIR) / "docs" / "screens" /
                                  "engine_ui_controls.png"));
  }
}

}  // namespace
