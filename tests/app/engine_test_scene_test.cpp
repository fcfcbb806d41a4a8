#include "app/engine_test_scene.hpp"

#include <gtest/gtest.h>

#include "app/game_app.hpp"
#include "app/rating_prompt.hpp"
#include "app/scenes.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "util/game_plugin.hpp"

using namespace engine;

// The engine test scene (a development scene, --scene EngineTest) builds from its template and reacts to a
// tap through the real hit test.
TEST(EngineTestSceneTest, StartButtonFillsTheBlankTile) {
  Resources::SetRoot(IDIOM_BINARY_DIR "/resources");
  app::RegisterAllClasses();
  Engine engine;
  engine.SetRenderer(std::make_unique<OffscreenRenderer>(SdlRenderer::kDefaultCanvas, 0.25f));
  app::RegisterScenes(engine);
  ASSERT_TRUE(engine.LoadScene("EngineTest"));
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

// The game's request for the store-rating prompt opens the desktop's small dialog; a button closes it.
TEST(RatingPromptTest, PluginRequestOpensTheDialogAndAButtonClosesIt) {
  Resources::SetRoot(IDIOM_BINARY_DIR "/resources");
  app::RegisterAllClasses();
  Engine engine;
  int id = RatingPrompt::Install(engine);
  ASSERT_NE(id, 0);
  KorvexGames::Utils::GamePlugin::showCommentPrompt();
  EXPECT_FALSE(RatingPrompt::IsOpen());  // opened on the main thread's next frame
  engine.Step(1.f / 60);
  ASSERT_TRUE(RatingPrompt::IsOpen());
  KorvexGames::Utils::GamePlugin::showCommentPrompt();  // a second request while open adds nothing
  engine.Step(1.f / 60);
  Node* overlay = engine.persistentRoot()->FindDeep("Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->childCount(), 1u);
  ASSERT_TRUE(engine.Tap("Overlay/RatingPrompt/Panel/Rate"));
  engine.Step(1.f / 60);
  engine.Step(1.f / 60);
  EXPECT_FALSE(RatingPrompt::IsOpen());
  EXPECT_EQ(RatingPrompt::lastChoice(), 2);
  RatingPrompt::Uninstall(id);
}
