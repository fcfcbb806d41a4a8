// Pictures of the shop, the settings panel, the explanation window and the gold burst, drawn offscreen
// from the shipped templates over the game's own backgrounds, with a few checks of what must show. The
// pictures are written to <build>/screens/ (docs/screens/ keeps copies).
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "puzzle/generator.hpp"
#include "shop_fixture.hpp"
#include "windows/buy_lives_window.hpp"
#include "windows/effect_manager.hpp"
#include "windows/explain_window.hpp"
#include "windows/setting_popup.hpp"

namespace ui_test {
namespace {

// The renderer goes in before the player and the first frame, so everything is drawn offscreen
// from the start. The tests then build a scene, run it until it settles, sample a few canvas
// points and save the picture.
class ShopScreens : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // A fixed seed makes random-driven drawing, such as the sparks, repeat from run to run, so the
    // colour samples stay stable.
    engine::Random::InitState(2026);
    auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::Vec2{1080, 1920}, 0.5f);
    screen = renderer.get();
    ASSERT_TRUE(screen->ok());
    // The world takes ownership here; `screen` is a borrowed pointer, valid only while the world
    // keeps this renderer.
    world->SetRenderer(std::move(renderer));
    StartPlayer();
    Frame();
  }
  // Anchors at opposite corners with a zero size delta stretch the node over the whole canvas.
  // Without the sprite a flat parchment colour stays; with it the tint becomes white, so that the
  // art keeps its own colours. The node is put first so that windows draw over it.
  void Background(const char* sprite) {
    engine::Node* bg = canvas->CreateChild("Background");
    bg->SetAnchors({0, 0}, {1, 1});
    bg->SetSizeDelta({0, 0});
    auto* image = bg->AddComponent<engine::Image>();
    image->SetColor(engine::Color::Hex("#E6D3B0"));
    if (engine::Resources::Exists(sprite)) {
      image->SetColor(engine::Color::White());
      image->SetSprite(sprite);
    }
    bg->SetAsFirstSibling();
  }
  // The picture is written for people to look at and is not compared with a reference; only a
  // failed write fails the test.
  void Save(const std::string& name) {
    const fs::path out = fs::path(IDIOM_BINARY_DIR) / "screens" / (name + ".png");
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(screen->SavePNG(out));
  }
  // Points are in canvas units with the centre at (540, 960), whatever the size of the rendered
  // picture.
  engine::Color At(engine::Vec2 canvasPoint) const { return screen->ReadCanvas(canvasPoint); }

  engine::OffscreenRenderer* screen = nullptr;
};

// Green must lead red by more than 0.15 and also exceed blue. The parchment fallback, about (0.90,
// 0.83, 0.69), fails because 0.83 is not above 1.05.
bool Jade(engine::Color c) {
  return c.g > c.r + 0.15f && c.g > c.b;
}
// Strong red, fairly strong green and clearly weaker blue. (1.0, 0.8, 0.3) passes; the parchment
// fallback fails on its blue of 0.69, so a missing background sprite cannot pass for gold.
bool Gold(engine::Color c) {
  return c.r > 0.8f && c.g > 0.55f && c.b < 0.6f && c.r > c.b + 0.3f;
}

TEST_F(ShopScreens, BuyLivesWindowWithItsCountdown) {
  Background("Sprites/main/background");
  // Set before the lives are removed, so that the countdown begins at 65 s, one minute and five
  // seconds. The text still reads 01分05 after 0.7 s because it moves in whole seconds.
  GameplayConstants::timeToNextLife = 65;
  lives->RemoveLife();
  lives->RemoveLife();
  manager->ShowWindow(WindowType::BuyLivesWindow);
  Run(0.7f);
  auto* window = dynamic_cast<BuyLivesWindow*>(manager->GetWindow(WindowType::BuyLivesWindow));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Recoverprogress->text(), "还需要<color=#DA2A01>01分05</color>秒自动增加一点体力");
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
  // The video button is jade, the heart vermilion.
  EXPECT_TRUE(Jade(At({540, 630})));
  const engine::Color heart = At({540, 1130});
  // The heart is checked by loose limits on red and green instead of an exact colour.
  EXPECT_GT(heart.r, 0.4f);
  EXPECT_LT(heart.g, 0.35f);
  Save("buy_lives_window");
}

TEST_F(ShopScreens, BuyHintWindow) {
  Background("Sprites/game/background");
  store.SetInt("num_coins", 1280);
  manager->ShowWindow(WindowType::BuyPropsWindow);
  Run(0.7f);
  ASSERT_TRUE(manager->GetWindow(WindowType::BuyPropsWindow));
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
  EXPECT_TRUE(Jade(At({540, 820})));  // the video button
  EXPECT_TRUE(Gold(At({540, 640})));  // the ingot button
  Save("buy_props_window");
}

TEST_F(ShopScreens, SettingsPanelWithMusicOnAndSoundOff) {
  Background("Sprites/main/background");
  auto* popup = Add("UI/Panels/SettingPopup")->GetComponent<SettingPopup>();
  Frame();
  ASSERT_TRUE(popup);
  popup->SoundHandler();
  // Enough for the knob to finish: its slide takes ten frames at most, about 0.17 s.
  Run(0.3f);
  EXPECT_EQ(popup->soundSlider->value(), 0.f);
  EXPECT_EQ(popup->musicSlider->value(), 1.f);
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
  // The music switch is lit jade with its knob on the right; the sound switch dark with the knob left.
  const engine::Vec3 music = popup->MusicBtn->node()->worldPosition();
  const engine::Vec3 sound = popup->SoundBtn->node()->worldPosition();
  // Each sample lies 40 units from the switch's centre, on the side away from the knob: left for
  // music, right for sound. The knob would otherwise hide the track colour being tested.
  EXPECT_TRUE(Jade(At({music.x - 40, music.y})));
  EXPECT_FALSE(Jade(At({sound.x + 40, sound.y})));
  Save("setting_popup");
}

TEST_F(ShopScreens, ExplanationOfOneIdiom) {
  Background("Sprites/main/background");
  auto node = std::make_unique<engine::Node>("Generator");
  auto* generator = node->AddComponent<Generator>();
  // The scene takes the node; `generator` stays usable because the component lives on with it.
  world->sceneRoot()->AddChild(std::move(node));
  generator->idioms.idioms = {{"huà lóng diǎn jīng", "画龙点睛", "唐·张彦远《历代名画记·卷七》",
                               "传说梁代画家张僧繇在壁上画龙，点上眼睛后龙便破壁飞去。比喻写文章或讲话时，"
                               "在关键处用几句话点明实质，使内容更加生动有力。"}};
  ExplainWindowData data;
  // The id is an index into the idiom list, so 0 picks the only entry. The window keeps a pointer
  // to this record rather than a copy, so the record must outlive every read the window makes.
  data.idiomId = 0;
  manager->ShowWindow(WindowType::ExplainWindow, &data);
  Run(0.7f);
  auto* window = dynamic_cast<ExplainWindow*>(manager->GetWindow(WindowType::ExplainWindow));
  ASSERT_TRUE(window);
  // The word is split by character, not by byte: four characters, though they take twelve bytes in
  // UTF-8.
  EXPECT_EQ(window->chars.size(), 4u);
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
  Save("explain_window");
}

TEST_F(ShopScreens, GoldBurstWhereTheIngotsLand) {
  Background("Sprites/game/background");
  auto* effects = EffectManager::Instance;  // the run's pool, on the persistent root
  Frame();
  ASSERT_TRUE(effects);
  // Two ingots land on the coin counter, a moment apart.
  engine::Node* counter = canvas->CreateChild("CoinCounter");
  counter->SetAnchoredPosition({0, 300});
  for (engine::Vec2 at : {engine::Vec2{-120, 0}, engine::Vec2{140, -60}, engine::Vec2{10, -420}}) {
    engine::Node* ingot = counter->CreateChild("Ingot");
    ingot->SetSizeDelta({150, 112});
    ingot->SetAnchoredPosition(at);
    ingot->AddComponent<engine::Image>()->SetSprite("Sprites/shop/ingot");
  }
  engine::Node* first = effects->GetEffect("GoldExplode");
  ASSERT_TRUE(first);
  first->SetParent(counter);
  // The position is set after the parent because it is relative to the counter; it matches the
  // first ingot's offset.
  first->SetLocalPosition({-120, 0});
  // The two bursts start 0.12 s apart, so at the samples below the first is about 0.22 s old and
  // the second 0.1 s.
  Run(0.12f);
  engine::Node* second = effects->GetEffect("GoldExplode");
  second->SetParent(counter);
  second->SetLocalPosition({140, -60});
  Run(0.1f);
  // The counter sits 300 from the centre and the ingot -120 across from it, which gives the canvas
  // point (420, 1260).
  const engine::Color centre = At({540 - 120, 960 + 300});
  EXPECT_GT(centre.r, 0.85f);
  EXPECT_GT(centre.g, 0.6f) << "a gold flash where the first ingot landed";
  int gold = 0;
  // The grid has 50 rows of 67 points, 3350 samples in all; each gold one adds 1, and more than 40
  // are needed.
  for (int y = 960; y < 1560; y += 12)
    for (int x = 140; x < 940; x += 12) gold += Gold(At({static_cast<float>(x), static_cast<float>(y)}));
  EXPECT_GT(gold, 40) << "sparks thrown around";
  Save("gold_explode");
}

}  // namespace
}  // namespace ui_test
