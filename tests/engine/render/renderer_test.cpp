#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/input.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/image.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/render_context.hpp"
#include "engine/render/window_renderer.hpp"
#include "render_fixture.hpp"

using namespace engine;
using render_test::AddCentered;
using render_test::AddRect;

namespace {

const Color kPaper = Color::Hex("#F4E9D3");
const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

class RendererTest : public render_test::RenderFixture {};

// Draws a mesh handed over by the test (a component that stands for any custom drawing).
class MeshDrawer : public ComponentT<MeshDrawer> {
 public:
  Mesh mesh;
  void Render(RenderContext& ctx) override { ctx.DrawMesh(nullptr, mesh); }
};

TEST_F(RendererTest, ClearsToRicePaperAndDrawsARectangleWhereItsNodeIs) {
  auto* img = AddRect(canvasNode, "Red", {100, 200, 300, 150})->AddComponent<Image>();
  img->SetColor(kRed);
  Frame();
  EXPECT_COLOR_NEAR(At(5, 5), kPaper);
  EXPECT_COLOR_NEAR(At(101, 201), kRed);
  EXPECT_COLOR_NEAR(At(399, 349), kRed);
  EXPECT_COLOR_NEAR(At(99, 275), kPaper);
  EXPECT_COLOR_NEAR(At(401, 275), kPaper);
  EXPECT_COLOR_NEAR(At(250, 199), kPaper);
  EXPECT_COLOR_NEAR(At(250, 351), kPaper);
  // y is up: the rectangle sits near the bottom of the picture.
  EXPECT_COLOR_NEAR(renderer->ReadPixel(250, 1920 - 275), kRed);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
  EXPECT_EQ(renderer->stats().triangles, 2);

  renderer->SetClearColor(Color::Hex("#2E8B57"));
  img->node()->SetActive(false);
  Frame();
  EXPECT_COLOR_NEAR(At(250, 275), Color::Hex("#2E8B57"));
  EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(RendererTest, RotatedImageTurnsAroundItsPivot) {
  Node* n = AddCentered(canvasNode, "Diamond", {540, 960}, {200, 200});
  n->SetLocalEulerAngles({0, 0, 45});
  n->AddComponent<Image>()->SetColor(kRed);
  Frame();
  // The square's corners now point up, down, left and right, 141 units from the centre.
  EXPECT_COLOR_NEAR(At(540, 960 + 135), kRed);
  EXPECT_COLOR_NEAR(At(540, 960 - 135), kRed);
  EXPECT_COLOR_NEAR(At(540 + 135, 960), kRed);
  EXPECT_COLOR_NEAR(At(540 - 135, 960), kRed);
  // Where the unturned corners were is empty now.
  EXPECT_COLOR_NEAR(At(540 + 95, 960 + 95), kPaper);
  EXPECT_COLOR_NEAR(At(540 - 95, 960 - 95), kPaper);
  EXPECT_COLOR_NEAR(At(540, 960 + 150), kPaper);
}

TEST_F(RendererTest, CanvasGroupAlphaMultipliesDownTheTree) {
  AddRect(canvasNode, "Back", {0, 0, 1080, 960})->AddComponent<Image>()->SetColor(kRed);
  Node* group = AddRect(canvasNode, "Group", {0, 0, 1080, 960});
  group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  AddRect(group, "Panel", {0, 0, 540, 960})->AddComponent<Image>()->SetColor(kWhite);
  Node* inner = AddRect(group, "Inner", {540, 0, 540, 960});
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  AddRect(inner, "Panel", {0, 0, 540, 960})->AddComponent<Image>()->SetColor(kWhite);
  Frame();
  // White over red at 50%: (255, 128, 128); at 25%: (255, 64, 64).
  EXPECT_COLOR_NEAR(At(270, 480), Color(1, 0.5f, 0.5f));
  EXPECT_COLOR_NEAR(At(810, 480), Color(1, 0.25f, 0.25f));
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->child(0)), 0.25f);

  // A group that ignores its parents starts again from its own alpha.
  inner->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  inner->GetComponent<CanvasGroup>()->SetAlpha(1);
  Frame();
  EXPECT_COLOR_NEAR(At(810, 480), kWhite);
  // A fully transparent group draws nothing at all.
  group->GetComponent<CanvasGroup>()->SetAlpha(0);
  inner->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(false);
  Frame();
  EXPECT_COLOR_NEAR(At(270, 480), kRed);
  EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(RendererTest, RectMaskClipsDrawingAndHitsOfItsChildren) {
  Node* mask = AddRect(canvasNode, "Mask", {100, 100, 400, 400});
  mask->AddComponent<RectMask2D>();
  Node* big = AddRect(mask, "Big", {-100, -100, 800, 800});
  big->AddComponent<Image>()->SetColor(kRed);
  // A mask inside a mask shows only the overlap.
  Node* inner = AddRect(mask, "Inner", {300, 300, 400, 400});
  inner->AddComponent<RectMask2D>();
  AddRect(inner, "Tile", {0, 0, 400, 400})->AddComponent<Image>()->SetColor(kWhite);
  Frame();
  EXPECT_COLOR_NEAR(At(110, 110), kRed);
  EXPECT_COLOR_NEAR(At(90, 110), kPaper);  // the child reaches here, the mask does not
  EXPECT_COLOR_NEAR(At(510, 300), kPaper);
  EXPECT_COLOR_NEAR(At(450, 450), kWhite);  // inside both masks
  EXPECT_COLOR_NEAR(At(520, 450), kPaper);  // inside the inner mask only
  EXPECT_COLOR_NEAR(At(450, 390), kRed);    // under the inner mask's bottom

  // Pointer hits follow the clip: the child is hit inside the mask only.
  EXPECT_EQ(Input::HitTest(world.roots(), {300, 300}), big);
  EXPECT_EQ(Input::HitTest(world.roots(), {50, 50}), nullptr);

  // A mask scrolled fully off its content draws none of it (and sends nothing to SDL).
  big->SetAnchoredPosition({1000, 1000});
  inner->SetActive(false);
  Frame();
  EXPECT_COLOR_NEAR(At(300, 300), kPaper);
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  EXPECT_EQ(renderer->stats().culled, 1);
}

TEST_F(RendererTest, CanvasGroupBlockingRaycastsHidesItsSubtreeFromHits) {
  Node* group = AddRect(canvasNode, "Group", {0, 0, 500, 500});
  auto* cg = group->AddComponent<CanvasGroup>();
  auto* own = group->AddComponent<Image>();
  Node* button = AddRect(group, "Button", {100, 100, 100, 100});
  button->AddComponent<Image>();
  EXPECT_EQ(Input::HitTest(world.roots(), {150, 150}), button);
  cg->SetBlocksRaycasts(false);
  EXPECT_EQ(Input::HitTest(world.roots(), {150, 150}), nullptr);
  EXPECT_FALSE(own->IsRaycastTarget());
  cg->SetBlocksRaycasts(true);
  cg->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::IsInteractable(button));
  EXPECT_EQ(Input::HitTest(world.roots(), {150, 150}), button);
}

TEST_F(RendererTest, FilledImagesCoverTheirShare) {
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    Vec2 covered, uncovered;  // offsets from the centre of a 400x400 image
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, {-100, 0}, {100, 0}},
      {FillMethod::Horizontal, 1, true, {100, 0}, {-100, 0}},
      {FillMethod::Vertical, 0, true, {0, -100}, {0, 100}},
      {FillMethod::Vertical, 1, true, {0, 100}, {0, -100}},
      // From the bottom, clockwise: down the left side first (y is up, as on screen).
      {FillMethod::Radial360, 0, true, {-100, 50}, {100, 50}},
      {FillMethod::Radial360, 0, false, {100, 50}, {-100, 50}},
      {FillMethod::Radial360, 2, true, {100, -50}, {-100, -50}},
      {FillMethod::Radial360, 1, true, {50, -100}, {50, 100}},
  };
  Node* n = AddCentered(canvasNode, "Fill", {540, 960}, {400, 400});
  auto* img = n->AddComponent<Image>();
  img->SetColor(kRed);
  img->SetType(ImageType::Filled);
  img->SetFillAmount(0.5f);
  for (const Case& c : cases) {
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    Frame();
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                    << (c.clockwise ? " clockwise" : " counter-clockwise"));
    EXPECT_COLOR_NEAR(At(540 + c.covered.x, 960 + c.covered.y), kRed);
    EXPECT_COLOR_NEAR(At(540 + c.uncovered.x, 960 + c.uncovered.y), kPaper);
  }
  // Counting pixels: half of the image (plus or minus the edge) is covered.
  img->SetFillMethod(FillMethod::Radial360);
  img->SetFillOrigin(3);
  img->SetFillAmount(0.5f);
  Frame();
  int red = 0;
  for (int y = 760; y < 1160; y += 4)
    for (int x = 340; x < 740; x += 4)
      if (render_test::Near(At(x + 0.5f, y + 0.5f), kRed)) ++red;
  EXPECT_NEAR(red, 100 * 100 / 2, 150);
  // A quarter sweep from the left clockwise covers the upper-left quadrant only.
  img->SetFillAmount(0.25f);
  Frame();
  EXPECT_COLOR_NEAR(At(540 - 100, 960 + 100), kRed);
  EXPECT_COLOR_NEAR(At(540 + 100, 960 + 100), kPaper);
  EXPECT_COLOR_NEAR(At(540 - 100, 960 - 100), kPaper);
  img->SetFillAmount(0);
  Frame();
  EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(RendererTest, SteadyFramesDoNotRebuildMeshesAndChangesDo) {
  Node* n = AddRect(canvasNode, "Panel", {0, 0, 100, 100});
  auto* img = n->AddComponent<Image>();
  Frame();
  Frame();
  EXPECT_EQ(img->rebuildCount(), 1);
  img->SetColor(kRed);
  Frame();
  EXPECT_EQ(img->rebuildCount(), 2);
  n->SetSizeDelta({200, 100});
  Frame();
  EXPECT_EQ(img->rebuildCount(), 3);
  EXPECT_COLOR_NEAR(At(150, 50), kRed);
}

// Moves every vertex right by `shift` (stands for the circle image and other mesh rewriters).
class ShiftModifier : public ComponentT<ShiftModifier, MeshModifier> {
 public:
  float shift = 0;
  int calls = 0;
  void ModifyMesh(Mesh& mesh, const Graphic&) override {
    ++calls;
    for (auto& v : mesh.vertices) v.position.x += shift;
  }
};

TEST_F(RendererTest, MeshModifiersRewriteTheMeshWhenItIsRebuilt) {
  Node* n = AddRect(canvasNode, "Panel", {0, 0, 100, 100});
  auto* img = n->AddComponent<Image>();
  img->SetColor(kRed);
  Frame();
  auto* mod = n->AddComponent<ShiftModifier>();
  mod->shift = 200;
  Frame();  // a new modifier beside the graphic rebuilds it
  EXPECT_EQ(mod->calls, 1);
  EXPECT_COLOR_NEAR(At(250, 50), kRed);
  EXPECT_COLOR_NEAR(At(50, 50), kPaper);
  Frame();
  EXPECT_EQ(mod->calls, 1);  // steady: not run again
  mod->shift = 400;
  img->SetVerticesDirty();
  Frame();
  EXPECT_EQ(mod->calls, 2);
  EXPECT_COLOR_NEAR(At(450, 50), kRed);
  mod->SetEnabled(false);
  Frame();
  EXPECT_COLOR_NEAR(At(50, 50), kRed);
  EXPECT_EQ(mod->calls, 2);
}

TEST_F(RendererTest, MeshColoursAreInterpolatedAndBadIndicesAreRefused) {
  auto* drawer = AddRect(canvasNode, "Mesh", {0, 0, 1080, 1920})->AddComponent<MeshDrawer>();
  // A horizontal gradient from black to white across the canvas.
  drawer->mesh.AddVertex({0, 0}, {}, Color::Black());
  drawer->mesh.AddVertex({0, 1920}, {}, Color::Black());
  drawer->mesh.AddVertex({1080, 1920}, {}, kWhite);
  drawer->mesh.AddVertex({1080, 0}, {}, kWhite);
  drawer->mesh.AddTriangle(0, 1, 2);
  drawer->mesh.AddTriangle(2, 3, 0);
  Frame();
  Color mid = At(540, 500);
  EXPECT_NEAR(mid.r, 0.5f, 0.03f);
  EXPECT_LT(At(100, 500).r, 0.15f);
  EXPECT_GT(At(980, 500).r, 0.85f);

  drawer->mesh.AddTriangle(0, 1, 7);
  Frame();
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  EXPECT_TRUE(Log::HistoryContains("the index 7 for 4 vertices"));
}

TEST(OffscreenRendererTest, ScaledOutputAndCanvasCoordinates) {
  OffscreenRenderer r({1080, 1920}, 0.5f);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.width(), 540);
  EXPECT_EQ(r.height(), 960);
  Node root("Root");
  root.SetPivot({0, 0});
  root.SetSizeDelta({1080, 1920});
  auto* img = AddRect(&root, "Red", {0, 0, 540, 960})->AddComponent<Image>();
  img->SetColor(kRed);
  r.RenderFrame({&root});
  EXPECT_COLOR_NEAR(r.ReadPixel(10, 950), kRed);  // bottom-left quarter of the picture
  EXPECT_COLOR_NEAR(r.ReadPixel(300, 950), kPaper);
  EXPECT_COLOR_NEAR(r.ReadPixel(10, 400), kPaper);
  Vec2 c = r.WindowToCanvas({270, 480});
  EXPECT_NEAR(c.x, 540, 1);
  EXPECT_NEAR(c.y, 960, 1);
  c = r.WindowToCanvas({0, 960});
  EXPECT_NEAR(c.x, 0, 1);
  EXPECT_NEAR(c.y, 0, 1);
  Vec2 back = r.CanvasToWindow({1080, 1920});
  EXPECT_NEAR(back.x, 540, 1);
  EXPECT_NEAR(back.y, 0, 1);

  std::string file = std::string(IDIOM_BINARY_DIR) + "/test-output/render/scaled.png";
  ASSERT_TRUE(r.SavePNG(file));
  SDL_Surface* saved = IMG_Load(file.c_str());
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->w, 540);
  EXPECT_EQ(saved->h, 960);
  SDL_FreeSurface(saved);
}

TEST(WindowRendererTest, LetterboxedWindowMapsPointerPositionsToTheCanvas) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Log::SetConsoleLevel(LogType::Error);
  // A window wider than the portrait canvas: bars left and right.
  auto r = WindowRenderer::Create({.title = "test", .width = 1000, .height = 960, .hidden = true});
  ASSERT_NE(r, nullptr);
  Vec2 centre = r->WindowToCanvas({500, 480});
  EXPECT_NEAR(centre.x, 540, 2);
  EXPECT_NEAR(centre.y, 960, 2);
  // The canvas is 540 wide on screen, starting at x = 230.
  Vec2 left = r->WindowToCanvas({230, 960});
  EXPECT_NEAR(left.x, 0, 2);
  EXPECT_NEAR(left.y, 0, 2);
  Vec2 bar = r->WindowToCanvas({100, 480});
  EXPECT_LT(bar.x, 0);
  Node root("Root");
  root.SetPivot({0, 0});
  root.SetSizeDelta({1080, 1920});
  AddRect(&root, "Red", {0, 0, 100, 100})->AddComponent<Image>()->SetColor(kRed);
  r->RenderFrame({&root});
  EXPECT_EQ(r->stats().drawCalls, 1);
  Log::SetConsoleLevel(LogType::Information);
}

}  // namespace
