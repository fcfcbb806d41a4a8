// Turned, scaled and clipped textured images, drawn by the offscreen and the window renderers, against a
// picture worked out here from nothing but the texture, the node's centre, size, angle and scale, and the
// mask: every output pixel centre is taken back into the image's own space and the texel under it looked
// up. Pixels near an edge of the image, of the mask or of a colour block are left out (the renderers may
// round a texel or a pixel either way there); everywhere else the two pictures must agree.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/render/window_renderer.hpp"
#include "render_fixture.hpp"

using namespace engine;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Uint32 kPaper = 0xFFF4E9D3;  // the renderer's clear colour, ARGB

// Twelve opaque colours, far enough apart that a wrong texel cannot pass for a right one.
constexpr Uint32 kPalette[12] = {0xFFB22222, 0xFF2E8B57, 0xFF1F3A93, 0xFFF2C14E, 0xFF6A1B9A, 0xFF00A0A0,
                                 0xFFE67E22, 0xFF2B1B17, 0xFFFFFFFF, 0xFF8BC34A, 0xFFD81B60, 0xFF795548};

// A texture given texel by texel (x to the right, y down from the top row).
struct Pattern {
  int width = 0, height = 0;
  std::function<Uint32(int x, int y)> texel;
};

// 64 x 48 in blocks of 16: a 4 x 3 grid of different colours (no symmetry, so a turn the wrong way, a
// mirror or a swap of the axes shows).
Pattern Blocks() {
  return {64, 48, [](int x, int y) { return kPalette[(y / 16) * 4 + x / 16]; }};
}

// 96 x 96 with a 32-texel border: each of the nine slices its own colour.
Pattern Slices() {
  return {96, 96, [](int x, int y) { return kPalette[(y / 32) * 3 + x / 32]; }};
}

// The promotion ring's size: 860 x 860, in blocks of 86.
Pattern Ring() {
  return {860, 860, [](int x, int y) { return kPalette[((y / 86) * 10 + x / 86) % 12]; }};
}

std::shared_ptr<Sprite> MakeSprite(SdlRenderer& renderer, const Pattern& p) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = p.texel(x, y);
  auto texture = Texture::FromSurface(renderer.textures().owner(), s, "pattern");
  SDL_FreeSurface(s);
  if (!texture) return nullptr;
  return std::make_shared<Sprite>(texture,
                                  Rect{0, 0, static_cast<float>(p.width), static_cast<float>(p.height)});
}

enum class Kind { Plain, Sliced };

struct Case {
  std::string name;
  float angle = 0;        // degrees, counter-clockwise
  Vec2 scale{1, 1};       // the node's local scale
  Vec2 centre{540, 960};  // canvas units
  Vec2 size{400, 300};    // the node's rectangle
  Kind kind = Kind::Plain;
  std::optional<Rect> mask;  // a RectMask2D parent covering this canvas rectangle
};

// What the output should show at a canvas point: the background, or a texel of the image.
Uint32 Expected(const Case& c, const Pattern& p, double x, double y) {
  if (c.mask &&
      (x < c.mask->x || x > c.mask->x + c.mask->width || y < c.mask->y || y > c.mask->y + c.mask->height))
    return kPaper;
  // Back into the image's space: undo the move, the turn, the scale.
  double r = c.angle * kPi / 180.0, dx = x - c.centre.x, dy = y - c.centre.y;
  double lx = (std::cos(r) * dx + std::sin(r) * dy) / c.scale.x;
  double ly = (-std::sin(r) * dx + std::cos(r) * dy) / c.scale.y;
  double w = c.size.x, h = c.size.y;
  double u = lx + w / 2, v = h / 2 - ly;  // from the image's top-left corner, y down
  if (u < 0 || u >= w || v < 0 || v >= h) return kPaper;
  double tx, ty;
  if (c.kind == Kind::Plain) {
    tx = u * p.width / w;
    ty = v * p.height / h;
  } else {
    // The border keeps its size (one unit per texel), the middle stretches.
    const double b = 32;
    auto axis = [b](double d, double length, int texels) {
      if (d < b) return d;
      if (d >= length - b) return texels - (length - d);
      return b + (d - b) * (texels - 2 * b) / (length - 2 * b);
    };
    tx = axis(u, w, p.width);
    ty = axis(v, h, p.height);
  }
  return p.texel(std::clamp(static_cast<int>(tx), 0, p.width - 1),
                 std::clamp(static_cast<int>(ty), 0, p.height - 1));
}

struct Picture {
  int width = 0, height = 0;
  std::vector<Uint32> argb;
  Uint32 at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

Picture Read(SDL_Renderer* sdl) {
  Picture out;
  SDL_GetRendererOutputSize(sdl, &out.width, &out.height);
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  SDL_Rect all{0, 0, out.width, out.height};
  // The read rectangle is in canvas units under the logical size: the whole canvas.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(sdl, &lw, &lh);
  if (lw > 0) all = {0, 0, lw, lh};
  EXPECT_EQ(SDL_RenderReadPixels(sdl, &all, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), out.width * 4), 0)
      << SDL_GetError();
  return out;
}

bool Close(Uint32 a, Uint32 b) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    if (d > 3 || d < -3) return false;
  }
  return true;
}

void SavePicture(const Picture& p, const std::string& name) {
  auto dir = std::filesystem::path(IDIOM_BINARY_DIR) / "test-output" / "render" / "rotation";
  std::filesystem::create_directories(dir);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(p.argb.data()), p.width, p.height,
                                                      32, p.width * 4, SDL_PIXELFORMAT_ARGB8888);
  IMG_SavePNG(s, (dir / (name + ".png")).string().c_str());
  SDL_FreeSurface(s);
}

struct Comparison {
  long compared = 0, covered = 0, wrong = 0;
  std::string firstWrong;
};

// Compares a drawn picture with the expected one, leaving out the pixels within `margin` output pixels of a
// change in the expected picture.
Comparison Compare(const Case& c, const Pattern& p, const Picture& got, Vec2 canvas, int margin,
                   const std::string& saveAs) {
  const int w = got.width, h = got.height;
  const double sx = canvas.x / w, sy = canvas.y / h;
  // The expected picture reaches `margin` pixels past the output, so an edge just outside counts too.
  const int ew = w + 2 * margin, eh = h + 2 * margin;
  std::vector<Uint32> want(static_cast<size_t>(ew) * eh);
  for (int y = 0; y < eh; ++y)
    for (int x = 0; x < ew; ++x)
      want[static_cast<size_t>(y) * ew + x] =
          Expected(c, p, (x - margin + 0.5) * sx, canvas.y - (y - margin + 0.5) * sy);
  auto expected = [&](int x, int y) { return want[static_cast<size_t>(y + margin) * ew + x + margin]; };
  // Where the expected picture changes, and everything within the margin of it.
  std::vector<unsigned char> edge(got.argb.size(), 0);
  for (int y = 0; y + 1 < eh; ++y)
    for (int x = 0; x + 1 < ew; ++x) {
      Uint32 v = want[static_cast<size_t>(y) * ew + x];
      if (want[static_cast<size_t>(y) * ew + x + 1] == v && want[static_cast<size_t>(y + 1) * ew + x] == v)
        continue;
      for (int yy = std::max(0, y - 2 * margin); yy <= std::min(h - 1, y + 1); ++yy)
        for (int xx = std::max(0, x - 2 * margin); xx <= std::min(w - 1, x + 1); ++xx)
          edge[static_cast<size_t>(yy) * w + xx] = 1;
    }
  Comparison result;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (edge[static_cast<size_t>(y) * w + x]) continue;
      ++result.compared;
      if (expected(x, y) != kPaper) ++result.covered;
      if (!Close(got.at(x, y), expected(x, y))) {
        if (result.wrong++ == 0) {
          char text[96];
          std::snprintf(text, sizeof(text), "pixel %d,%d is %08X, expected %08X", x, y, got.at(x, y),
                        expected(x, y));
          result.firstWrong = text;
        }
      }
    }
  if (result.wrong > 0 || std::getenv("IDIOM_SAVE_ROTATION")) {
    SavePicture(got, saveAs);
    Picture shown{w, h, std::vector<Uint32>(got.argb.size())};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) shown.argb[static_cast<size_t>(y) * w + x] = expected(x, y);
    SavePicture(shown, saveAs + "_expected");
  }
  return result;
}

// The image of a case under the canvas node (inside its mask when it has one).
Node* Place(Node* canvas, const Case& c, std::shared_ptr<Sprite> sprite) {
  Node* parent = canvas;
  Vec2 centre = c.centre;
  if (c.mask) {
    parent = render_test::AddRect(canvas, "Mask", *c.mask);
    parent->AddComponent<RectMask2D>();
    centre = {centre.x - c.mask->x, centre.y - c.mask->y};
  }
  Node* n = render_test::AddCentered(parent, "Image", centre, c.size);
  n->SetLocalEulerAngles({0, 0, c.angle});
  n->SetLocalScale({c.scale.x, c.scale.y, 1});
  auto* image = n->AddComponent<Image>();
  image->SetSprite(std::move(sprite));
  if (c.kind == Kind::Sliced) {
    image->SetType(ImageType::Sliced);
    image->SetBorder({32, 32, 32, 32});
  }
  return n;
}

// The cases each renderer draws: plain, 9-slice and masked images at five angles, and one hanging off the
// canvas's corner.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto add = [&cases](std::string name, float angle, Vec2 scale, Vec2 centre, Vec2 size,
                      Kind kind = Kind::Plain, std::optional<Rect> mask = std::nullopt) {
    cases.push_back({std::move(name), angle, scale, centre, size, kind, mask});
  };
  for (float angle : {0.f, 30.f, 90.f, 180.f, 275.f}) {
    std::string a = std::to_string(static_cast<int>(angle));
    add("plain_" + a, angle, {1.5f, 1.5f}, {540, 960}, {400, 300});
    add("sliced_" + a, angle, {1.2f, 1.2f}, {540, 960}, {600, 360}, Kind::Sliced);
    add("masked_" + a, angle, {1.3f, 1.3f}, {540, 960}, {500, 400}, Kind::Plain, Rect{300, 700, 500, 600});
  }
  add("off_canvas_30", 30, {2, 2}, {80, 1850}, {400, 300});
  add("mirrored_30", 30, {-1.5f, 1.5f}, {540, 960}, {400, 300});
  // Zoomed far past the canvas, straight and turned, and from a centre far off the canvas.
  add("zoomed_0", 0, {40, 40}, {900, 300}, {400, 300});
  add("zoomed_30", 30, {40, 40}, {900, 300}, {400, 300});
  add("far_centre_10", 10, {70, 70}, {-12000, 960}, {400, 300});
  return cases;
}

class Rotation : public ::testing::Test {
 protected:
  Rotation() {
    Log::SetConsoleLevel(LogType::Error);
    Log::SetHistoryLimit(500);
    Log::ClearHistory();
  }
  ~Rotation() override { Log::SetConsoleLevel(LogType::Information); }

  // Draws each case alone with `renderer` and compares it with its expected picture.
  void DrawAndCompare(SdlRenderer& renderer, const std::string& prefix, const std::vector<Case>& cases,
                      const Pattern* only = nullptr) {
    const Vec2 canvas = renderer.canvasSize();
    for (const Case& c : cases) {
      SCOPED_TRACE(prefix + c.name);
      Node root("Canvas");
      root.SetPivot({0, 0});
      root.SetSizeDelta(canvas);
      const Pattern pattern = only ? *only : c.kind == Kind::Sliced ? Slices() : Blocks();
      Place(&root, c, MakeSprite(renderer, pattern));
      renderer.RenderFrame({&root});
      ASSERT_EQ(renderer.stats().drawCalls, 1);
      Picture got = Read(renderer.sdl());
      ASSERT_GT(got.width, 0);
      // Left out: 1.5 output pixels around every edge, more where a texel covers several pixels.
      const float pixels = static_cast<float>(got.width) / canvas.x;
      const float texel = std::max({std::fabs(c.scale.x) * c.size.x / pattern.width,
                                    std::fabs(c.scale.y) * c.size.y / pattern.height, 1.f}) *
                          pixels;
      const int margin = static_cast<int>(std::ceil(std::max(1.5f, 1.25f * texel)));
      Comparison r = Compare(c, pattern, got, canvas, margin, prefix + c.name);
      EXPECT_GT(r.covered, 5000) << "the image should cover a good part of the picture";
      EXPECT_EQ(r.wrong, 0) << r.firstWrong << " (" << r.wrong << " of " << r.compared
                            << " pixels differ; both pictures are in test-output/render/rotation)";
    }
  }
};

TEST_F(Rotation, OffscreenDrawsTurnedScaledSlicedAndMaskedImagesWhereTheyBelong) {
  OffscreenRenderer renderer({1080, 1920}, 0.5f);
  ASSERT_TRUE(renderer.ok());
  DrawAndCompare(renderer, "offscreen_", Cases());
}

TEST_F(Rotation, WindowDrawsTurnedScaledSlicedAndMaskedImagesWhereTheyBelong) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto renderer = WindowRenderer::Create({.title = "rotation", .width = 540, .height = 960, .hidden = true});
  ASSERT_NE(renderer, nullptr);
  // Each case is a picture of its own: drawn whole, not as a change from the case before.
  renderer->SetDamageTracking(false);
  DrawAndCompare(*renderer, "window_", Cases());
}

}  // namespace

namespace {

// The promotion ring drawn at full size: 860 texels over 860 output pixels, turning.
TEST_F(Rotation, AFullSizeRingTurnsInOnePiece) {
  OffscreenRenderer renderer({1080, 1920}, 1.f);
  ASSERT_TRUE(renderer.ok());
  std::vector<Case> cases;
  auto add = [&cases](std::string name, float angle, Vec2 scale) {
    cases.push_back({std::move(name), angle, scale, {540, 1070}, {860, 860}, Kind::Plain, std::nullopt});
  };
  for (float angle : {0.f, 30.f, 137.f, 275.f})
    add("ring_" + std::to_string(static_cast<int>(angle)), angle, {1, 1});
  // Mirrored straight: the quad's corners come in another order.
  add("ring_mirrored_x", 0, {-1, 1});
  add("ring_mirrored_y", 0, {1, -1});
  const Pattern ring = Ring();
  DrawAndCompare(renderer, "offscreen_full_", cases, &ring);
}

}  // namespace

namespace {

// Whatever a tween or a bad value does to a node, drawing it never crashes or draws garbage elsewhere: a
// position that is not a number is not drawn (and said once), the rest draw what can be seen of them.
TEST(RotationHostile, NotANumberEndlessAndHugeTransformsAreSafe) {
  Log::SetConsoleLevel(LogType::Error);
  Log::SetHistoryLimit(500);
  Log::ClearHistory();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Hostile {
    float angle;
    Vec2 scale;
    Vec2 centre;
    bool drawn;
  };
  const Hostile cases[] = {
      // An angle too large for a float turns into an endless one; a zero scale draws an empty triangle.
      {nan, {1, 1}, {540, 960}, false},       {inf, {1, 1}, {540, 960}, false},
      {30, {inf, inf}, {540, 960}, false},    {30, {1, 1}, {nan, 960}, false},
      {1e9f, {1, 1}, {540, 960}, true},       {-3e38f, {1, 1}, {540, 960}, false},
      {30, {0, 0}, {540, 960}, true},         {30, {1e-6f, 1e-6f}, {540, 960}, true},
      {30, {3e4f, 3e4f}, {540, 960}, true},   {0, {1e6f, 1e6f}, {540, 960}, true},
      {45, {1e30f, 1e30f}, {540, 960}, true}, {30, {2, 2}, {-1e30f, 1e30f}, false},
  };
  for (bool tracking : {false, true}) {
    OffscreenRenderer renderer({1080, 1920}, 0.5f);
    renderer.SetDamageTracking(tracking);
    Node root("Canvas");
    root.SetPivot({0, 0});
    root.SetSizeDelta({1080, 1920});
    auto sprite = MakeSprite(renderer, Blocks());
    Node* n = render_test::AddCentered(&root, "Image", {540, 960}, {400, 300});
    n->AddComponent<Image>()->SetSprite(sprite);
    for (const Hostile& h : cases) {
      SCOPED_TRACE(testing::Message()
                   << "angle " << h.angle << " scale " << h.scale.x << " centre " << h.centre.x << ","
                   << h.centre.y << (tracking ? " tracking damage" : ""));
      n->SetAnchoredPosition(h.centre);
      n->SetLocalEulerAngles({0, 0, h.angle});
      n->SetLocalScale({h.scale.x, h.scale.y, 1});
      renderer.RenderFrame({&root});
      EXPECT_EQ(renderer.stats().drawCalls, h.drawn ? 1 : 0);
      // Back to a plain frame: the picture is whole again.
      n->SetAnchoredPosition({540, 960});
      n->SetLocalEulerAngles({0, 0, 0});
      n->SetLocalScale({1, 1, 1});
      renderer.RenderFrame({&root});
      EXPECT_EQ(renderer.ReadCanvas({540 - 190, 960 + 140}).r,
                static_cast<float>((kPalette[0] >> 16) & 255) / 255.f);
    }
  }
  int warnings = 0;
  for (auto& m : Log::History())
    if (m.text.find("a mesh drawn by 'Image' has a vertex at") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 2) << "said once per renderer";
  Log::SetConsoleLevel(LogType::Information);
}

}  // namespace
