// A placeholder window drawn offscreen over a plain background: the backdrop darkens the screen, the
// rice-paper panel, the title plaque and the close button are where the frame puts them. The picture
// is written to <build>/screens/window_frame.png.
#include <cmath>

#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "ui_fixture.hpp"

namespace ui_test {
namespace {

using WindowFrameRender = UiFixture;

float Luma(engine::Color c) {
  return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}
bool Near(engine::Color a, engine::Color b, float tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance;
}

TEST_F(WindowFrameRender, DrawsTheOpenWindowOverTheScreen) {
  auto renderer = std::make_unique<engine::OffscreenRenderer>();
  engine::OffscreenRenderer* screen = renderer.get();
  ASSERT_TRUE(screen->ok());
  world->SetRenderer(std::move(renderer));
  const engine::Color paper = engine::Color::Hex("#F4E9D3");
  engine::Node* background = canvas->CreateChild("Background");
  background->SetAnchors({0, 0}, {1, 1});
  background->SetSizeDelta({0, 0});
  background->AddComponent<engine::Image>()->SetColor(engine::Color::Hex("#E6D3B0"));
  background->SetAsFirstSibling();

  // The frame every titled window starts from, as a window shows it once opened.
  ASSERT_TRUE(layer->AddChild(engine::TemplateLoader::Instantiate("UI/Windows/Parts/TitledFrame")));
  Run(0.1f);
  ASSERT_FALSE(engine::Log::HistoryContains("load error"));

  const engine::Color corner = screen->ReadCanvas({30, 30});
  EXPECT_LT(Luma(corner), 0.35f) << "the backdrop darkens what is behind";
  EXPECT_GT(Luma(corner), 0.1f) << "but lets it show through";
  EXPECT_TRUE(Near(screen->ReadCanvas({540, 700}), paper, 0.06f)) << "rice paper inside the panel";
  // The vermilion frame at the panel's left edge (panel 900 wide centred at x 540, y 980).
  const engine::Color frame = screen->ReadCanvas({540 - 450 + 14, 980});
  EXPECT_GT(frame.r, 0.5f);
  EXPECT_LT(frame.g, 0.3f);
  // The close button at the top-right corner: a vermilion disc with a light cross in its middle.
  const engine::Vec2 close{540 + 450 - 24, 980 + 500 - 20};
  EXPECT_TRUE(Near(screen->ReadCanvas(close), paper, 0.12f)) << "the cross";
  const engine::Color disc = screen->ReadCanvas({close.x - 32, close.y});
  EXPECT_GT(disc.r, 0.45f);
  EXPECT_LT(disc.g, 0.3f);

  const fs::path out = fs::path(IDIOM_BINARY_DIR) / "screens" / "window_frame.png";
  fs::create_directories(out.parent_path());
  EXPECT_TRUE(screen->SavePNG(out));
}

}  // namespace
}  // namespace ui_test
