// The frame-rate label: frames per second over each span of more than half a second of real time.
#include "windows/fps_display.hpp"

#include "engine/render/text.hpp"
#include "shop_fixture.hpp"

namespace ui_test {
namespace {

using FpsLabel = ShopFixture;

TEST_F(FpsLabel, ShowsTheWholeFramesPerSecondAtMostTwiceASecond) {
  FpsDisplay* fps = FpsDisplay::Create(canvas);
  ASSERT_TRUE(fps && fps->text);
  int changes = 0;
  std::string last = fps->text->text();
  auto frames = [&](int n, float dt) {
    for (int i = 0; i < n; ++i) {
      Frame(dt);
      if (fps->text->text() != last) ++changes, last = fps->text->text();
    }
  };
  auto shown = [&] {
    const std::string prefix = "FPS：";
    const std::string t = fps->text->text();
    EXPECT_EQ(t.rfind(prefix, 0), 0u) << t;
    return t.size() > prefix.size() ? std::stoi(t.substr(prefix.size())) : -1;
  };
  // Steps that add up exactly in binary: 32 frames of 1/64 s are half a second.
  frames(33, 1.f / 64.f);
  EXPECT_EQ(fps->text->text(), "FPS：") << "half a second exactly is not more than the interval";
  frames(1, 1.f / 64.f);
  EXPECT_NEAR(shown(), 64, 2);
  frames(40, 1.f / 32.f);
  EXPECT_NEAR(shown(), 32, 1);
  frames(1, 0.75f);
  EXPECT_LT(shown(), 16) << "one long frame pulls the rate down";
  EXPECT_GE(changes, 3);
  EXPECT_LE(changes, 5) << "2.8 s of frames: at most one update per half second";
}

}  // namespace
}  // namespace ui_test
