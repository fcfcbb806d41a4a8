/*
 * Tests text components as they are drawn: where glyphs land, how often they are rasterised, which
 * colours and sizes mark-up gives them, and how properties load from JSON. Text is placed on the
 * fixture's canvas, a frame is rendered, and pixels or the renderer's counters are read back. The
 * placement test uses SDL_ttf itself as the reference, drawing the same strings from the same font
 * file. Layout queries such as the preferred width or the fitted size need no frame and are read
 * straight from the component.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <utf8.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/render/font_library.hpp"
#include "engine/render/glyph_atlas.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/render/text.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::AddRect;

namespace {

const Color kPaper = Color::Hex("#F4E9D3");
const Color kInk = Color::Hex("#2B1B17");

class TextRenderTest : public render_test::RenderFixture {
 protected:
  // Black is set because the reference comparison computes its expected pixels for black ink;
  // tests that need another colour change it afterwards.
  Text* AddText(Rect r, const std::string& s, const std::string& font = "serif", float size = 64) {
    auto* t = AddRect(canvasNode, "Text", r)->AddComponent<Text>();
    t->SetFont(font);
    t->SetFontSize(size);
    t->SetColor(Color::Black());
    t->SetText(s);
    return t;
  }
};

// Our glyphs land exactly where SDL_ttf draws the same string itself.
TEST_F(TextRenderTest, GlyphsSitWhereSdlTtfPutsThem) {
  auto& fonts = FontLibrary::Instance();
  int face = fonts.Resolve("serif");
  auto loc = fonts.LocationOf(face);
  ASSERT_TRUE(loc);
  // A font collection holds several faces in one file, so the reference has to open the same face
  // index as well as the same file.
  TTF_Font* font = TTF_OpenFontIndex(loc->file.string().c_str(), 64, loc->faceIndex);
  ASSERT_NE(font, nullptr);
  // Hinting changes the glyph shapes, and with them the coverage of edge pixels that is compared
  // below.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Ideographs, a descender, a glyph reaching left of its pen, punctuation.
  const char* samples[] = {"画龙点睛", "g", "j", "，", "Å"};
  for (const char* sample : samples) {
    SCOPED_TRACE(sample);
    // The samples share one place on the canvas and earlier ones stay there as children, so they
    // are hidden before the next is added.
    for (auto& c : canvasNode->children()) c->SetActive(false);
    const float left = 200, top = 1500;
    // The rectangle spans y 1300 to 1500. Its top-left corner, where a text starts by default, is
    // thus (200, 1500), the point matched with the surface's corner.
    AddText({left, top - 200, 600, 200}, sample);
    Frame();
    SDL_Surface* ref = TTF_RenderUTF8_Blended(font, sample, SDL_Color{0, 0, 0, 255});
    ASSERT_NE(ref, nullptr);
    // In this format alpha sits in the top eight bits, which the shift by 24 below relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(ref, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(ref);
    int xstart = 0;  // SDL_ttf shifts a glyph reaching left of the pen into its surface
    int minx, maxx, miny, maxy, adv;
    const char* it = sample;
    char32_t first = utf8::next(it, sample + strlen(sample));
    // Only the first glyph can move the surface's left edge. With a minx of -3, for example,
    // xstart is 3 and column 3 of the surface falls on x = 200, where the pen starts.
    if (TTF_GlyphMetrics32(font, first, &minx, &maxx, &miny, &maxy, &adv) == 0 && minx < 0) xstart = -minx;
    double totalError = 0;
    int worst = 0, inked = 0;
    for (int y = 0; y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x) {
        // The pitch is counted in bytes and may exceed four times the width, so the row is found
        // on a byte pointer before the cast to 32-bit pixels.
        Uint32 px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch)[x];
        float a = (px >> 24) / 255.f;
        if (a > 0.5f) ++inked;
        // One channel is enough because the ink is black and the paper a single colour: at half
        // coverage the expected green is half the paper's.
        float expected = kPaper.g * (1 - a);  // black ink over rice paper
        // Surface rows run down while canvas y runs up, so row 0 is read at 1499.5. The halves aim
        // at pixel centres.
        Color got = At(left - xstart + x + 0.5f, top - y - 0.5f);
        int err = static_cast<int>(std::lround(std::fabs(got.g - expected) * 255));
        worst = std::max(worst, err);
        totalError += err;
      }
    // Without this a blank surface would match blank paper and the sample would pass without
    // testing anything.
    EXPECT_GT(inked, 20);
    // Single pixels may be off by up to 8 of 255 levels; the mean over the surface must stay under
    // half a level, which a shifted glyph would exceed.
    EXPECT_LE(worst, 8);
    EXPECT_LT(totalError / (argb->w * argb->h), 0.5);
    SDL_FreeSurface(argb);
  }
  TTF_CloseFont(font);
}

TEST_F(TextRenderTest, SteadyFramesRasteriseNoGlyphs) {
  GlyphAtlas& atlas = renderer->glyphs();
  // The counter is cumulative, so the checks use differences from this value.
  int before = atlas.glyphsRasterised();
  Text* a = AddText({100, 1000, 800, 200}, "画龙点睛画龙", "serif", 72);
  Frame();
  EXPECT_EQ(atlas.glyphsRasterised() - before, 4);  // repeated characters share their glyphs
  int afterFirst = atlas.glyphsRasterised();
  // Taken after the first frame, so building the mesh for the first time is not counted.
  int rebuilds = a->rebuildCount();
  Frame();
  Frame();
  EXPECT_EQ(atlas.glyphsRasterised(), afterFirst);
  EXPECT_EQ(a->rebuildCount(), rebuilds);
  // The same glyphs in another text cost nothing; another size is new glyphs.
  AddText({100, 700, 800, 200}, "点睛", "serif", 72);
  Frame();
  EXPECT_EQ(atlas.glyphsRasterised(), afterFirst);
  AddText({100, 400, 800, 200}, "点睛", "serif", 48);
  Frame();
  // Glyphs are kept per size: the two characters exist at 72 but have to be made anew at 48.
  EXPECT_EQ(atlas.glyphsRasterised(), afterFirst + 2);
  // Changing the colour rebuilds the mesh but rasterises nothing.
  a->SetColor(Color(1, 0, 0));
  Frame();
  EXPECT_EQ(atlas.glyphsRasterised(), afterFirst + 2);
  EXPECT_EQ(a->rebuildCount(), rebuilds + 1);
  // One draw call per text (all glyphs share the atlas page).
  EXPECT_EQ(renderer->stats().drawCalls, 3);
}

TEST_F(TextRenderTest, MarkupColoursAndSizesTheRuns) {
  Text* t = AddText({100, 1000, 800, 300}, "<color=#B22222>红</color>墨<size=128>大</size>", "sans", 64);
  t->SetColor(kInk);
  Frame();
  const TextLayout& l = t->layout();
  ASSERT_EQ(l.glyphs().size(), 3u);
  EXPECT_EQ(l.glyphs()[2].size, 128);
  // Scan each glyph's cell for its darkest pixel and look at its colour.
  auto darkest = [&](const LaidGlyph& g) {
    Color best = kPaper;
    float bestSum = 3;
    for (float y = g.baseline; y < g.baseline + g.size * 0.8f; y += 2)
      for (float x = g.x; x < g.x + g.advance; x += 2) {
        // Layout positions count from the text rectangle's corner, so its origin (100, 1000) is
        // added to reach canvas coordinates.
        Color c = At(100 + x, 1000 + y);
        if (c.r + c.g + c.b < bestSum) {
          bestSum = c.r + c.g + c.b;
          best = c;
        }
      }
    return best;
  };
  Color red = darkest(l.glyphs()[0]), ink = darkest(l.glyphs()[1]);
  EXPECT_COLOR_NEAR(red, Color::Hex("#B22222"));
  // The second run has no colour tag and takes the component's own colour.
  EXPECT_COLOR_NEAR(ink, kInk);
  EXPECT_GT(l.height(), 128);
  // Unknown tags are drawn as typed.
  t->SetText("<b>x</b>");
  // The three characters of the opening tag, the letter and the four of the closing tag make eight
  // glyphs.
  EXPECT_EQ(t->layout().glyphs().size(), 8u);
}

TEST_F(TextRenderTest, PreferredSizeAndBestFitFollowTheRectangle) {
  Text* t = AddText({0, 0, 300, 100}, "金榜题名", "serif", 100);
  // Four ideographs at 100 each: the preferred width is that of the unwrapped line and ignores the
  // rectangle's 300.
  EXPECT_FLOAT_EQ(t->preferredWidth(), 400);
  FontMetrics m = FontLibrary::Instance().Metrics(t->face(), 100);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 2.f * m.height);  // wraps at 300
  t->SetWrap(false);
  t->SetBestFit(true, 10, 100);
  // The width allows 300 / 4 = 75 and the height allows 100 divided by the line height per unit of
  // size; the smaller wins. If a line at size 100 were 144 tall, the height would allow 69.
  EXPECT_EQ(t->layout().fontSize(), std::min(75, static_cast<int>(100.f / m.height * 100)));
  t->node()->SetSizeDelta({800, 400});
  // The new rectangle has room for size 200 across, so the maximum of 100 decides. Resizing the
  // node must be enough to refresh the layout, as no setter of the text is called.
  EXPECT_EQ(t->layout().fontSize(), 100);
}

TEST_F(TextRenderTest, LoadsItsPropertiesFromATemplate) {
  Node* n = AddRect(canvasNode, "Title", {0, 0, 600, 200});
  auto* t = n->AddComponent<Text>();
  // The overflow keys map onto two switches: a horizontal "Overflow" turns wrapping off and a
  // vertical "Truncate" turns truncation on.
  t->Load(nlohmann::json::parse(R"({
    "text": "一举成名", "font": "serif", "fontStyle": "Bold", "fontSize": 80, "color": "#B22222",
    "alignment": "MiddleCenter", "lineSpacing": 1.2, "horizontalOverflow": "Overflow",
    "verticalOverflow": "Truncate", "richText": false, "raycastTarget": true,
    "bestFit": true, "minSize": 20, "maxSize": 90
  })"));
  EXPECT_EQ(t->text(), "一举成名");
  EXPECT_TRUE(t->bold());
  EXPECT_EQ(FontLibrary::Instance().FamilyOf(t->face()), "Noto Serif CJK SC");
  // Bold is a separate font file and not a thickened regular face, so the style must influence
  // which face is resolved.
  EXPECT_EQ(FontLibrary::Instance().LocationOf(t->face())->file.filename(), "NotoSerifCJK-Bold.ttc");
  EXPECT_FLOAT_EQ(t->fontSize(), 80);
  EXPECT_EQ(t->color(), Color::Hex("#B22222"));
  EXPECT_EQ(t->alignment(), TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(t->lineSpacing(), 1.2f);
  EXPECT_FALSE(t->wrap());
  EXPECT_TRUE(t->truncate());
  EXPECT_FALSE(t->richText());
  EXPECT_TRUE(t->raycastTarget());
  EXPECT_TRUE(t->bestFit());

  // Wrong types are logged with the node and keep the defaults.
  RegisterEngineRenderClasses(ClassRegistry::Get());
  Log::ClearHistory();
  auto* u = AddRect(canvasNode, "Broken", {0, 0, 10, 10})->AddComponent<Text>();
  // Four faulty keys in one object: a failure in one must not stop the others from being checked
  // and reported.
  u->Load(
      nlohmann::json::parse(R"({"fontSize": "big", "alignment": "Sideways", "color": "red", "text": 5})"));
  EXPECT_FLOAT_EQ(u->fontSize(), 32);
  EXPECT_EQ(u->alignment(), TextAnchor::UpperLeft);
  EXPECT_EQ(u->color(), Color::White());
  EXPECT_FALSE(u->raycastTarget());
  EXPECT_TRUE(
      Log::HistoryContains("engine.Text on '" + u->node()->Path() + "': 'fontSize' should be a number"));
  EXPECT_TRUE(Log::HistoryContains("'alignment' should be one of its names"));
  EXPECT_TRUE(Log::HistoryContains("'text' should be a string"));
}

}  // namespace
