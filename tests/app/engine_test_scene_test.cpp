#include "app/engine_test_scene.hpp"

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "app/scenes.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"

using namespace engine;

// The program's first scene builds from its template and reacts to a tap through the real hit test.
TEST(EngineTestSceneTest, StartButtonFillsTheBlankTile) {
  Resources::SetRoot(IDIOM_BINARY_DIR "/resources");
  app::RegisterAllClasses();
  Engine engine;
  engine.SetRenderer(std::make_unique<OffscreenRenderer>(SdlRenderer::kDefaultCanvas, 0.25f));
  app::RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadScene(app::FirstSceneName()));
  auto* scene = engine.sceneRoot()->GetComponent<EngineTestScene>();
  ASSERT_NE(scene, nullptr);
  engine.Step(1.f / 60);
  EXPECT_FALSE(scene->filled());
  ASSERT_TRUE(engine.Tap("Canvas/StartButton"));
  for (int i = 0; i < 30; ++i) engine.Step(1.f / 60);
  EXPECT_TRUE(scene->filled());
  Node* ch = engine.Find("Canvas/Board/Tile2/Char");
  ASSERT_NE(ch, nullptr);
  EXPECT_TRUE(ch->isLive());
  EXPECT_EQ(ch->GetComponent<Text>()->text(), "点");
  EXPECT_NEAR(engine.Find("Canvas/Board/Tile2")->localScale().x, 1.f, 1e-3);
}

TEST(GameAppTest, WindowSizeOption) {
  EXPECT_EQ(app::ParseWindowSize("540x960"), std::make_optional(std::make_pair(540, 960)));
  for (const char* bad : {"540", "x960", "540x", "10x10", "540x960x2", "-540x960", "99999x960"})
    EXPECT_FALSE(app::ParseWindowSize(bad).has_value()) << bad;
}
