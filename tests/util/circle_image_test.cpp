/*
 * Checks what CircleImage really puts on the screen: a template is written to a temporary folder,
 * instantiated under a canvas, drawn for one frame offscreen, and single pixels are read back. The
 * fixture redirects the shared resource root and empties the shared template cache, then undoes
 * this in TearDown. Canvas coordinates grow upwards, and the image covers 50 to 150 on both axes
 * with its centre at (100, 100).
 */
#include "util/circle_image.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "util/util_classes.hpp"

namespace {

const engine::Color kRed = engine::Color::Hex("#B22222");

// Each channel may differ by 3 steps of 255, about 0.012, which leaves room for rounding in the
// pixels read back. Alpha is not compared.
bool Near(engine::Color a, engine::Color b) {
  const float t = 3.f / 255.f;
  return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

// A 200x200 canvas drawn offscreen, with a 100x100 image in its middle loaded from a template.
class CircleImageRender : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    // Templates name their components by type, so both sets of classes must be registered before
    // Place loads one.
    engine::RegisterEngineRenderClasses(engine::ClassRegistry::Get());
    RegisterUtilClasses(engine::ClassRegistry::Get());
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("util-circle-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_ / "UI");
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(dir_);
    engine::TemplateLoader::ClearCache();
    auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::Vec2{200, 200});
    // Taken before the move, because the world owns the renderer afterwards and this pointer only
    // borrows it. The same goes for canvas_ below.
    renderer_ = renderer.get();
    world_.SetRenderer(std::move(renderer));
    auto canvas = std::make_unique<engine::Node>("Canvas");
    canvas->SetPivot({0, 0});
    canvas->SetSizeDelta({200, 200});
    canvas_ = canvas.get();
    world_.SetScene(std::move(canvas));
  }
  void TearDown() override {
    engine::TemplateLoader::ClearCache();
    engine::Resources::SetRoot(previousRoot_);
    std::filesystem::remove_all(dir_);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }

  // The keys are pasted in directly after the type, so they must be empty or begin with a comma.
  // Returns null if the template cannot be instantiated.
  CircleImage* Place(const std::string& circleKeys) {
    std::ofstream(dir_ / "UI/Avatar.json") << R"({"name": "Avatar", "anchor": [0, 0], "pos": [100, 100],
        "size": [100, 100], "components": [{"type": "Image", "color": "#B22222"},
        {"type": "CircleImage")" + circleKeys + "}]}";
    // Every call writes the same path, so a cached template would hide the keys just written.
    engine::TemplateLoader::ClearCache();
    auto avatar = engine::TemplateLoader::Instantiate("UI/Avatar");
    if (!avatar) return nullptr;
    engine::Node* node = canvas_->AddChild(std::move(avatar));
    // Draws a frame; without it there would be no pixels of the new image to read.
    world_.Step(1.f / 60.f);
    return node->GetComponent<CircleImage>();
  }
  bool RedAt(float x, float y) const { return Near(renderer_->ReadCanvas({x, y}), kRed); }
  bool ClearAt(float x, float y) const {
    return Near(renderer_->ReadCanvas({x, y}), renderer_->clearColor());
  }

  engine::Engine world_;
  engine::OffscreenRenderer* renderer_ = nullptr;
  engine::Node* canvas_ = nullptr;
  std::filesystem::path dir_, previousRoot_;
};

TEST_F(CircleImageRender, DrawsTheImageAsADisc) {
  CircleImage* circle = Place("");
  ASSERT_TRUE(circle);
  EXPECT_TRUE(RedAt(100, 100));
  // 45 above the centre is inside the radius of 50, while (145, 145) is about 64 away from the
  // centre and yet inside the rectangle.
  EXPECT_TRUE(RedAt(100, 145));
  EXPECT_TRUE(RedAt(55, 100));
  EXPECT_TRUE(ClearAt(145, 145));  // a corner of the rectangle, outside the disc
  EXPECT_TRUE(ClearAt(55, 55));
  auto* image = circle->node()->GetComponent<engine::Image>();
  EXPECT_EQ(circle->image, image);
  // One centre vertex and 30 on the rim, from the default of 30 segments.
  EXPECT_EQ(image->mesh().vertices.size(), 31u);
  EXPECT_EQ(circle->vertexCenter, (engine::Vec2{0, 0}));
}

TEST_F(CircleImageRender, HalfFillDrawsTheLowerHalf) {
  CircleImage* circle = Place(R"(, "fillPercent": 0.5)");
  ASSERT_TRUE(circle);
  // 30 below the centre, and the next point is 30 above it: both lie inside the full disc, so only
  // the fill can tell them apart.
  EXPECT_TRUE(RedAt(100, 70));
  EXPECT_TRUE(ClearAt(100, 130));
  // Turning the setting back to a full disc rebuilds the mesh.
  circle->SetFillPercent(1);
  world_.Step(1.f / 60.f);
  EXPECT_TRUE(RedAt(100, 130));
}

TEST_F(CircleImageRender, TopRectSquaresTheUpperHalf) {
  ASSERT_TRUE(Place(R"(, "IsTopRect": true)"));
  EXPECT_TRUE(RedAt(145, 145));
  EXPECT_TRUE(RedAt(55, 145));
  EXPECT_TRUE(ClearAt(145, 55));
  EXPECT_TRUE(RedAt(100, 55));
}

TEST_F(CircleImageRender, DisabledItLeavesTheRectangleAndBadSettingsAreReported) {
  CircleImage* circle = Place(R"(, "segements": 0, "fillPercent": "half")");
  ASSERT_TRUE(circle);
  // The two bad settings fail at different stages. The text is refused while the template is read,
  // so fillPercent keeps its default of 1; 0 is a valid number and is turned down by the
  // component, which ends up with 30.
  EXPECT_EQ(circle->segements, 30);
  EXPECT_EQ(circle->fillPercent, 1.f);
  EXPECT_TRUE(
      engine::Log::HistoryContains("UI/Avatar: Avatar (CircleImage): 'fillPercent' should be a number"));
  EXPECT_TRUE(engine::Log::HistoryContains("CircleImage needs at least one segment"));
  EXPECT_TRUE(ClearAt(145, 145));
  circle->SetEnabled(false);
  world_.Step(1.f / 60.f);
  EXPECT_TRUE(RedAt(145, 145));  // the plain image again
}

}  // namespace
