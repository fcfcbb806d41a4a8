#include "test_scene.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/glyph_atlas.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/resources/resources.hpp"
#include "render_fixture.hpp"

using namespace engine;

namespace {

class TestSceneTest : public render_test::RenderFixture {};

// Renders the test scene to a PNG in the build folder; with IDIOM_UPDATE_SCREENS=1 it also replaces
// docs/screens/engine_test_scene.png.
TEST_F(TestSceneTest, RendersAndWritesTheScreenshot) {
  Resources::SetRoot(std::filesystem::path(IDIOM_SOURCE_DIR) / "resources");
  render_test::BuildEngineTestScene(canvasNode);
  Frame();
  EXPECT_EQ(renderer->textures().failures(), 0);
  EXPECT_FALSE(Log::HistoryContains("no font named"));
  EXPECT_GT(renderer->stats().drawCalls, 30);
  // A steady second frame loads and rasterises nothing.
  int loads = renderer->textures().loads(), glyphs = renderer->glyphs().glyphsRasterised();
  Frame();
  EXPECT_EQ(renderer->textures().loads(), loads);
  EXPECT_EQ(renderer->glyphs().glyphsRasterised(), glyphs);
  // Spot checks: the banner, the faded panel over a vermilion stripe, the rice paper.
  EXPECT_COLOR_NEAR(At(20, 1900), Color::Hex("#B22222"));
  EXPECT_COLOR_NEAR(At(110, 300), Color::Lerp(Color::Hex("#B22222"), Color::Hex("#2B1B17"), 0.5f));
  EXPECT_COLOR_NEAR(At(20, 20), Color::Hex("#F4E9D3"));

  auto out = std::filesystem::path(IDIOM_BINARY_DIR) / "test-output" / "render" / "engine_test_scene.png";
  ASSERT_TRUE(renderer->SavePNG(out));
  if (const char* update = std::getenv("IDIOM_UPDATE_SCREENS"); update && std::string(update) == "1") {
    ASSERT_TRUE(
        renderer->SavePNG(std::filesystem::path(IDIOM_SOURCE_DIR) / "docs/screens/engine_test_scene.png"));
  }
}

// The same scene at half size, as the headless game takes its screenshots.
class HalfSizeTestSceneTest : public render_test::RenderFixture {
 protected:
  HalfSizeTestSceneTest() : RenderFixture({1080, 1920}, 0.5f) {}
};

TEST_F(HalfSizeTestSceneTest, RendersAtHalfSize) {
  Resources::SetRoot(std::filesystem::path(IDIOM_SOURCE_DIR) / "resources");
  render_test::BuildEngineTestScene(canvasNode);
  Frame();
  EXPECT_EQ(renderer->width(), 540);
  EXPECT_COLOR_NEAR(At(20, 1900), Color::Hex("#B22222"));
  EXPECT_COLOR_NEAR(At(20, 20), Color::Hex("#F4E9D3"));
  ASSERT_TRUE(renderer->SavePNG(std::filesystem::path(IDIOM_BINARY_DIR) /
                                "test-output/render/engine_test_scene_540.png"));
}

}  // namespace
