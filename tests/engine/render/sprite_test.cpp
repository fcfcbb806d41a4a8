/*
 * Loads sprites from SVG and PNG files, draws them through Image components and checks the colours
 * that reach the canvas. Most tests write a small picture, load it with Sprite::LoadFile, put it
 * on a node under canvasNode, call Frame and then read points with At; after a change to an Image
 * they call Frame again before reading. Canvas y runs upwards while picture rows run down, so
 * expected positions are flipped. The last two tests do without the fixture: one lets a sprite
 * outlive its renderer, the other checks texture coordinates by arithmetic alone.
 */
#include "engine/render/sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/resources/resources.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::AddRect;

namespace {

// The background colour: expecting it at a point means that the picture left that point uncovered
// or transparent.
const Color kPaper = Color::Hex("#F4E9D3");

// Creating a directory that already exists is no error, so each caller can ask for the path
// without checking first.
std::filesystem::path OutDir() {
  auto dir = std::filesystem::path(IDIOM_BINARY_DIR) / "test-output" / "render";
  std::filesystem::create_directories(dir);
  return dir;
}

// A rounded rectangle filled with a blue-to-red gradient on the left, a green triangle on the right.
constexpr const char* kFeatureSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <defs>
    <linearGradient id="g" x1="0%" y1="0%" x2="100%" y2="0%">
      <stop offset="0" stop-color="#0000FF"/>
      <stop offset="1" stop-color="#FF0000"/>
    </linearGradient>
  </defs>
  <rect x="0" y="0" width="100" height="100" rx="30" fill="url(#g)"/>
  <path d="M100 100 L150 0 L200 100 Z" fill="#00FF00"/>
</svg>)svg";

class SpriteTest : public render_test::RenderFixture {
 protected:
  // Each test writes its own copy: CTest runs the tests side by side.
  std::filesystem::path WriteSvg() {
    // The running test's name keeps the files apart. It exists only while a test runs, so this
    // cannot be called from outside one.
    auto file =
        OutDir() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".svg");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // caller loads it.
    std::ofstream(file) << kFeatureSvg;
    return file;
  }
  // A PNG whose pixels are given row by row from the top.
  std::filesystem::path WritePng(const std::string& name, int w, int h, const std::vector<uint32_t>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Values are 0xRRGGBBAA, so 0xFF0000FF is opaque red. The vector must hold w * h of them.
        uint32_t v = rgba[y * w + x];
        // The pitch is in bytes and may be larger than w * 4, so the row is found by byte address
        // before the cast to pixels.
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
            SDL_MapRGBA(s->format, v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255);
      }
    auto file = OutDir() / name;
    EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    return file;
  }
};

TEST_F(SpriteTest, SvgWithGradientPathAndRoundedRectRendersAtItsDeclaredSize) {
  auto sprite = Sprite::LoadFile(renderer->textures(), WriteSvg());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->size(), Vec2(200, 100));
  Node* n = AddRect(canvasNode, "Svg", {100, 100, 200, 100});
  auto* img = n->AddComponent<Image>();
  img->SetSprite(sprite);
  Frame();
  // SVG coordinates run downwards from the top-left corner of the image.
  auto svg = [&](float x, float y) { return At(100 + x, 200 - y); };
  // The picture's top-left corner lies at canvas (100, 200), so this reads (102, 198). It is about
  // 39.6 from the corner circle's centre at (30, 30), beyond the radius of 30.
  EXPECT_COLOR_NEAR(svg(2, 2), kPaper);  // cut away by the rounded corner
  // The gradient spans the rectangle's 100 units: about a tenth red at x = 10, half at 50 and nine
  // tenths at 90. The limits below leave room for rounding.
  Color left = svg(10, 50), middle = svg(50, 50), right = svg(90, 50);
  EXPECT_GT(left.b, 0.8f);
  EXPECT_LT(left.r, 0.2f);
  EXPECT_GT(right.r, 0.8f);
  EXPECT_LT(right.b, 0.2f);
  EXPECT_NEAR(middle.r, 0.5f, 0.1f);
  EXPECT_NEAR(middle.b, 0.5f, 0.1f);
  EXPECT_COLOR_NEAR(svg(150, 90), Color(0, 1, 0));  // inside the triangle
  // Ten units below the apex the triangle only reaches from x = 145 to 155, so 110 and 190 are
  // both outside it.
  EXPECT_COLOR_NEAR(svg(110, 10), kPaper);          // beside its apex
  EXPECT_COLOR_NEAR(svg(190, 10), kPaper);
}

TEST_F(SpriteTest, SvgRasterisedLargerKeepsItsUnitsAndAspect) {
  auto file = WriteSvg();
  auto big = Sprite::LoadFile(renderer->textures(), file, {800, 800});
  ASSERT_NE(big, nullptr);
  // The asked size is a box to fit into: 200 x 100 grows by the smaller of 800 / 200 and 800 /
  // 100, which is 4, giving 800 x 400. Four pixels per unit then bring the size back to 200 x 100
  // units.
  EXPECT_EQ(big->texture()->width(), 800);
  EXPECT_EQ(big->texture()->height(), 400);
  EXPECT_FLOAT_EQ(big->pixelsPerUnit(), 4);
  EXPECT_EQ(big->size(), Vec2(200, 100));
  // Loading the same file at its natural size must not hand back the enlarged sprite.
  EXPECT_NE(big, Sprite::LoadFile(renderer->textures(), file));
}

TEST_F(SpriteTest, PngKeepsItsOrientationAndScales) {
  // 16x16 in quadrants: red, green on top; blue, white below.
  std::vector<uint32_t> px(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      static constexpr uint32_t kQuadrants[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};
      // For example x = 12, y = 3 gives index 0 * 2 + 1, green; x = 3, y = 12 gives index 2, blue.
      px[y * 16 + x] = kQuadrants[(y / 8) * 2 + x / 8];
    }
  auto file = WritePng("quadrants.png", 16, 16, px);
  auto sprite = Sprite::LoadFile(renderer->textures(), file);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->size(), Vec2(16, 16));
  auto* img = AddRect(canvasNode, "Png", {0, 0, 400, 400})->AddComponent<Image>();
  img->SetSprite(sprite);
  Frame();
  // Each pixel covers 25 units. Canvas y = 300 is 100 below the top edge, which is row 4, so the
  // red quadrant shows; an upside-down picture would give blue.
  EXPECT_COLOR_NEAR(At(100, 300), Color(1, 0, 0));
  EXPECT_COLOR_NEAR(At(300, 300), Color(0, 1, 0));
  EXPECT_COLOR_NEAR(At(100, 100), Color(0, 0, 1));
  EXPECT_COLOR_NEAR(At(300, 100), Color(1, 1, 1));
  // The colour tints the picture.
  img->SetColor({1, 1, 1, 0.5f});
  Frame();
  // White at half alpha lands midway between the paper and white.
  EXPECT_COLOR_NEAR(At(300, 100), Color::Lerp(kPaper, Color(1, 1, 1), 0.5f));
}

TEST_F(SpriteTest, SlicedImageKeepsItsBorderAndStretchesTheMiddle) {
  // 30x30: a 10-pixel red frame around white.
  std::vector<uint32_t> px(30 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      px[y * 30 + x] = (x < 10 || x >= 20 || y < 10 || y >= 20) ? 0xFF0000FF : 0xFFFFFFFF;
  auto sprite = Sprite::LoadFile(renderer->textures(), WritePng("frame.png", 30, 30, px));
  ASSERT_NE(sprite, nullptr);
  auto* img = AddRect(canvasNode, "Frame", {0, 0, 300, 200})->AddComponent<Image>();
  img->SetSprite(sprite);
  // The border is set on the Image, not the sprite; at one pixel per unit it matches the red
  // frame's 10 pixels.
  img->SetBorder({10, 10, 10, 10});
  img->SetType(ImageType::Sliced);
  Frame();
  EXPECT_COLOR_NEAR(At(5, 100), Color(1, 0, 0));
  // Five units below the top edge at 200, within the 10-unit border.
  EXPECT_COLOR_NEAR(At(150, 195), Color(1, 0, 0));
  EXPECT_COLOR_NEAR(At(50, 100), Color(1, 1, 1));  // stretched as a simple image this would be frame
  EXPECT_COLOR_NEAR(At(150, 100), Color(1, 1, 1));
  // Nine slices of two triangles each.
  EXPECT_EQ(renderer->stats().triangles, 18);
  img->SetFillCenter(false);
  Frame();
  // With the centre slice left out, the paper shows through the frame.
  EXPECT_COLOR_NEAR(At(150, 100), kPaper);
  img->SetType(ImageType::Simple);
  Frame();
  // Stretched whole, x = 50 of 300 falls on pixel 5 of 30, inside the red frame.
  EXPECT_COLOR_NEAR(At(50, 100), Color(1, 0, 0));
}

TEST_F(SpriteTest, ResourcePathsAreCachedAndMissingOnesWarnOnceAndDrawNothing) {
  // Sprite paths below are relative to this root and carry no extension, so it has to be set
  // before the first lookup.
  Resources::SetRoot(std::filesystem::path(IDIOM_SOURCE_DIR) / "resources");
  TextureCache& cache = renderer->textures();
  auto seal = cache.GetSprite("Sprites/test/seal");
  ASSERT_NE(seal, nullptr);
  EXPECT_EQ(seal->size(), Vec2(256, 256));
  EXPECT_EQ(cache.GetSprite("Sprites/test/seal"), seal);
  // Taken once the seal is cached: neither drawing it again nor asking for the missing path may
  // raise the count.
  int loads = cache.loads();

  auto* good = AddRect(canvasNode, "Seal", {0, 0, 256, 256})->AddComponent<Image>();
  good->SetSprite("Sprites/test/seal");
  auto* bad = AddRect(canvasNode, "Missing", {500, 500, 100, 100})->AddComponent<Image>();
  bad->SetSprite("Sprites/test/no_such_sprite");
  bad->SetColor(Color(0, 0, 1));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(cache.loads(), loads);  // steady frames load nothing
  // Only the seal is drawn; the Image with the missing sprite adds no draw call.
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_COLOR_NEAR(At(550, 550), kPaper);  // not even its colour
  int warnings = 0;
  for (auto& m : Log::History())
    if (m.type == LogType::Warning && m.text.find("Sprites/test/no_such_sprite") != std::string::npos)
      ++warnings;
  // Three frames were drawn, yet the missing path is reported once.
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(good->sprite(), seal.get());
  EXPECT_EQ(bad->sprite(), nullptr);
  EXPECT_EQ(bad->GetOuterUV(), UVRect{});
  // The seal's corner is transparent (rounded), its middle vermilion-ish.
  EXPECT_COLOR_NEAR(At(2, 2), kPaper);
  EXPECT_GT(At(128, 20).r, 0.45f);
}

// A picture too large to rasterise is refused with one warning naming its file; the rest of the screen
// is drawn as usual.
TEST_F(SpriteTest, OversizedOrSizelessSvgsAreRefusedAndTheRestIsDrawn) {
  // An empty asked size leaves the SVG's own size to decide; otherwise the asked size is what
  // counts.
  struct Case {
    const char* name;
    const char* root;  // the <svg ...> element
    Vec2 asked;
    bool loads;
  };
  // The cases sit around two limits. A width of 4096 loads and 4097 does not; 4000 x 4000 keeps
  // each side below that but is still refused for its total. 46341 squared is 2147488281, just
  // past the largest signed 32-bit number, so the check must not overflow. That same document
  // loads when only 64 x 64 is asked for.
  const Case cases[] = {
      {"overflowing", R"(<svg xmlns="http://www.w3.org/2000/svg" width="46341" height="46341">)", {}, false},
      {"gigabyte", R"(<svg xmlns="http://www.w3.org/2000/svg" width="33000" height="33000">)", {}, false},
      {"single_quotes",
       R"(<svg xmlns='http://www.w3.org/2000/svg' width='46341' height='46341'>)",
       {},
       false},
      {"in_inches", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100in" height="1in">)", {}, false},
      {"view_box", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50000 50000">)", {}, false},
      {"too_wide", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4097" height="8">)", {}, false},
      {"too_many", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="4000">)", {}, false},
      {"asked_too_large",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)",
       {50000, 50000},
       false},
      {"sizeless", R"(<svg xmlns="http://www.w3.org/2000/svg">)", {}, false},
      {"widest", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="8">)", {}, true},
      {"asked_smaller",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="46341" height="46341">)",
       {64, 64},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that a warning from an earlier one cannot satisfy the check below.
    Log::ClearHistory();
    auto file = OutDir() / (std::string("huge_") + c.name + ".svg");
    std::ofstream(file) << c.root << R"(<rect x="0" y="0" width="100%" height="100%" fill="#B22222"/></svg>)";
    auto sprite = Sprite::LoadFile(renderer->textures(), file, c.asked);
    EXPECT_EQ(sprite != nullptr, c.loads);
    if (c.loads) {
      EXPECT_LE(sprite->texture()->width(), 4096);
    } else {
      EXPECT_TRUE(Log::HistoryContains(file.string())) << "the warning names the file";
    }
  }
  // The refused picture draws nothing; the screen around it is drawn.
  auto* refused = AddRect(canvasNode, "Huge", {0, 0, 500, 500})->AddComponent<Image>();
  // Reads a file that the loop above wrote, so it has to come after it.
  refused->SetSprite(Sprite::LoadFile(renderer->textures(), OutDir() / "huge_overflowing.svg"));
  AddRect(canvasNode, "Beside", {600, 0, 100, 100})->AddComponent<Image>()->SetColor(Color(0, 0, 1));
  Frame();
  // LoadFile returned null, and an Image given no sprite fills its rectangle with its own colour.
  // That differs from a resource path that cannot be found, which draws nothing.
  EXPECT_COLOR_NEAR(At(250, 250), Color(1, 1, 1)) << "no sprite: the plain white rectangle";
  EXPECT_COLOR_NEAR(At(650, 50), Color(0, 0, 1));
}

TEST(SpriteLifetimeTest, SpritesOutlivingTheirRendererAreHarmless) {
  Log::SetConsoleLevel(LogType::Error);
  std::shared_ptr<Sprite> kept;
  {
    // The inner block ends this renderer's life while kept still holds the sprite and, through it,
    // the texture.
    OffscreenRenderer r({100, 100});
    kept = Sprite::LoadFile(r.textures(),
                            std::filesystem::path(IDIOM_SOURCE_DIR) / "resources/Sprites/test/seal.svg");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->texture()->renderer(), nullptr);
  }
  // The texture object survives but has let go of its renderer and SDL handle, so later users can
  // tell that it is dead.
  EXPECT_EQ(kept->texture()->renderer(), nullptr);
  EXPECT_EQ(kept->texture()->sdl(), nullptr);
  // Drawn by another renderer it is skipped with a warning, not used.
  OffscreenRenderer other({100, 100});
  Node root("Root");
  root.SetPivot({0, 0});
  root.SetSizeDelta({100, 100});
  root.AddComponent<Image>()->SetSprite(kept);
  other.RenderFrame({&root});
  // Unlike an Image with no sprite, one with a dead texture does not fall back to a plain
  // rectangle.
  EXPECT_EQ(other.stats().drawCalls, 0);
  // The console level is shared by the whole process, so it is put back for the tests that follow.
  Log::SetConsoleLevel(LogType::Information);
}

TEST(SpriteUvTest, OuterAndInnerUvOfASubRectangle) {
  auto life = std::make_shared<RendererLife>();
  life->alive = false;
  // Texture coordinates need only the 200 x 100 size, so a null handle and a life marked as ended
  // are enough and no renderer is created.
  auto texture = std::make_shared<Texture>(life, nullptr, 200, 100, "sheet");
  Sprite s(texture, {50, 25, 100, 50}, 2.f);
  EXPECT_EQ(s.size(), Vec2(50, 25));
  // 50 / 200 and 25 / 100 give 0.25; the far edges, 150 / 200 and 75 / 100, give 0.75.
  EXPECT_EQ(s.GetOuterUV(), (UVRect{0.25f, 0.25f, 0.75f, 0.75f}));
  s.SetBorder({5, 5, 5, 5});  // 10 pixels at two pixels per unit
  // Ten pixels in from each side: 60 / 200, 35 / 100, 140 / 200 and 65 / 100.
  EXPECT_EQ(s.GetInnerUV(), (UVRect{0.3f, 0.35f, 0.7f, 0.65f}));
}

}  // namespace
