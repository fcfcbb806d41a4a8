#include "engine/ui/canvas_scaler.hpp"

#include <cmath>

#include "engine/platform/platform.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

class CanvasScalerTest : public ui_test::UiFixture {
 protected:
  ~CanvasScalerTest() override { Platform::Reset(); }
};

TEST_F(CanvasScalerTest, ScaleFitsTheReferenceToTheScreen) {
  struct Case {
    int w, h;
    float match;
    float scale;
  } cases[] = {
      {1080, 1920, 0, 1},
      {540, 960, 0, 0.5f},
      {540, 960, 1, 0.5f},
      {1920, 1080, 0, 1920.f / 1080},  // landscape fitted by width
      {1920, 1080, 1, 1080.f / 1920},  // by height
      {1920, 1080, 0.5f, 1},           // the geometric mean of 16/9 and 9/16
      {1080, 2400, 0, 1},              // a tall phone: the canvas grows taller
  };
  Node* ui = canvas->CreateChild("UI");
  auto* scaler = ui->AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    Platform::SetScreenSize(c.w, c.h);
    Frame();
    EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    // The node covers the screen exactly.
    Rect r = ui_test::WorldRect(ui);
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.y, 0, 0.01f);
    EXPECT_NEAR(r.width, c.w, 0.05f);
    EXPECT_NEAR(r.height, c.h, 0.05f);
    EXPECT_NEAR(ui->size().x * c.scale, c.w, 0.05f);
  }
  // In portrait at half size the canvas keeps its 1080x1920 units.
  Platform::SetScreenSize(540, 960);
  Frame();
  ui_test::ExpectNear(ui->size(), {1080, 1920});
  // Landscape by width: as wide as the reference, less tall.
  scaler->matchWidthOrHeight = 0;
  Platform::SetScreenSize(1920, 1080);
  Frame();
  ui_test::ExpectNear(ui->size(), {1080, 607.5f}, 0.05f);
}

}  // namespace
