/*
 * Checks that image, text, canvas group and clipping mask components can be found by class name
 * and configured from JSON. The fixture registers the classes first, since the registry and the
 * template loader turn names into components. Two tests feed JSON straight to Load and read the
 * getters back, including out-of-range and wrongly typed values. The last one writes a template to
 * disk, points the resource root at it, instantiates the tree, hangs it on the canvas and samples
 * the drawn pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/class_registry.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/image.hpp"
#include "engine/render/rect_mask_2d.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "render_fixture.hpp"

using namespace engine;

namespace {

class TemplatePropertiesTest : public render_test::RenderFixture {
 protected:
  // GoogleTest builds a fresh fixture for each test, so this runs again before every test body and
  // the registry has to accept repeated registration.
  TemplatePropertiesTest() { RegisterEngineRenderClasses(ClassRegistry::Get()); }
};

TEST_F(TemplatePropertiesTest, RegistersTheDrawingComponentsUnderEngine) {
  auto& reg = ClassRegistry::Get();
  for (const char* name : {"engine.Image", "engine.Text", "engine.CanvasGroup", "engine.RectMask2D"}) {
    const ClassInfo* info = reg.FindFullName(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->module, "engine");
    EXPECT_TRUE(info->createComponent) << name;
  }
  // CreateComponent is given the short name here, while FindFullName above takes the
  // module-qualified one. The component is a temporary that dies with this statement, so its
  // pointer is compared with null and not kept.
  EXPECT_NE(dynamic_cast<Image*>(reg.CreateComponent("Image").get()), nullptr);
  ASSERT_NE(reg.FindFullName("engine.Graphic"), nullptr);
  EXPECT_FALSE(reg.FindFullName("engine.Graphic")->createComponent);  // a base, not made on its own
  EXPECT_EQ(reg.NameOf(Text()), "engine.Text");
}

TEST_F(TemplatePropertiesTest, ImageReadsEveryKey) {
  auto* img = render_test::AddRect(canvasNode, "Ring", {0, 0, 100, 100})->AddComponent<Image>();
  // The meaning of "Top" depends on "fillMethod", so the origin has to be resolved against the
  // method given in the same object.
  img->Load(nlohmann::json::parse(R"({
    "sprite": "Sprites/test/seal", "spriteSize": [512, 512], "spriteBorder": [10, 20, 30, 40],
    "color": "#F2C14E80", "raycastTarget": false, "type": "Filled", "fillMethod": "Radial360",
    "fillOrigin": "Top", "fillClockwise": false, "fillAmount": 0.25, "fillCenter": false, "preserveAspect": true
  })"));
  EXPECT_EQ(img->spritePath(), "Sprites/test/seal");
  EXPECT_EQ(img->border(), (SpriteBorder{10, 20, 30, 40}));
  EXPECT_EQ(img->color(), Color::Hex("#F2C14E80"));
  EXPECT_FALSE(img->raycastTarget());
  EXPECT_EQ(img->type(), ImageType::Filled);
  EXPECT_EQ(img->fillMethod(), FillMethod::Radial360);
  EXPECT_EQ(img->fillOrigin(), static_cast<int>(Origin360::Top));
  EXPECT_FALSE(img->fillClockwise());
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
  EXPECT_FALSE(img->fillCenter());
  EXPECT_TRUE(img->preserveAspect());

  // Origins are named per method, or given by number.
  img->Load(nlohmann::json::parse(R"({"fillMethod": "Horizontal", "fillOrigin": "Right"})"));
  EXPECT_EQ(img->fillOrigin(), static_cast<int>(OriginHorizontal::Right));
  img->Load(nlohmann::json::parse(R"({"fillMethod": "Vertical", "fillOrigin": 1})"));
  EXPECT_EQ(img->fillOrigin(), static_cast<int>(OriginVertical::Top));

  // Templates name the image type "imageType": their "type" key is the component's class.
  img->Load(nlohmann::json::parse(R"({"imageType": "Sliced"})"));
  EXPECT_EQ(img->type(), ImageType::Sliced);
  // Moves the type from Sliced to Filled, so that the rejected "Tiled" below can be seen to leave
  // the previous value in place.
  img->Load(nlohmann::json::parse(R"({"imageType": "Filled"})"));

  // Bad values are logged and leave sound settings.
  Log::ClearHistory();
  // Loads into the same image, so refused keys show up as values surviving from earlier loads: the
  // border stays 10, 20, 30, 40 and the type stays Filled. A number out of range is treated
  // differently from a wrong type: 3 is clamped to 1, not dropped.
  img->Load(
      nlohmann::json::parse(R"({"fillAmount": 3, "type": "Tiled", "spriteBorder": [1, 2], "color": 7})"));
  EXPECT_EQ(img->border(), (SpriteBorder{10, 20, 30, 40}));
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  EXPECT_EQ(img->type(), ImageType::Filled);
  EXPECT_TRUE(Log::HistoryContains("'fillAmount' is 3 but must lie in 0..1"));
  EXPECT_TRUE(Log::HistoryContains("'type' should be one of its names, got \"Tiled\""));
  EXPECT_TRUE(Log::HistoryContains("'spriteBorder' should be four numbers"));
  EXPECT_TRUE(Log::HistoryContains("'color' should be a colour"));
  img->Load(nlohmann::json::parse("[1, 2]"));
  EXPECT_TRUE(Log::HistoryContains("the properties should be an object"));
}

TEST_F(TemplatePropertiesTest, GroupsReadTheirKeys) {
  // The group stands on the stack without a node, so Load must work on a component that is not
  // attached to anything.
  CanvasGroup g;
  g.Load(nlohmann::json::parse(
      R"({"alpha": 0.4, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true})"));
  EXPECT_FLOAT_EQ(g.alpha(), 0.4f);
  EXPECT_FALSE(g.interactable());
  EXPECT_FALSE(g.blocksRaycasts());
  EXPECT_TRUE(g.ignoreParentGroups());
  g.Load(nlohmann::json::parse(R"({"alpha": -1})"));
  // Clamped at the lower end: -1 becomes 0.
  EXPECT_FLOAT_EQ(g.alpha(), 0);
}

// A whole template through the resources' loader, drawn.
TEST_F(TemplatePropertiesTest, TemplateTreeBuildsAndDraws) {
  auto root = std::filesystem::path(IDIOM_BINARY_DIR) / "test-output" / "render" / "resources";
  std::filesystem::create_directories(root / "UI");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the loader opens it.
  std::ofstream(root / "UI" / "RenderProbe.json") << R"({
    "name": "Probe", "anchor": [0, 0], "pivot": [0, 0], "size": [1080, 1920],
    "children": [
      {"name": "Panel", "anchor": [0, 0], "pivot": [0, 0], "pos": [100, 100], "size": [200, 200],
       "components": [{"type": "Image", "color": "#2E8B57"}, {"type": "RectMask2D"}],
       "children": [
         {"name": "Faded", "stretch": true, "components": [
           {"type": "CanvasGroup", "alpha": 0.5},
           {"type": "Image", "color": "#FFFFFF"}]},
         {"name": "Label", "anchor": [0, 0], "pivot": [0, 0], "size": [600, 100],
          "components": [{"type": "Text", "text": "<color=#B22222>印</color>", "font": "serif", "fontSize": 80}]}
       ]}
    ]
  })";
  // Must come before Instantiate, which is given a path relative to this root and without the
  // .json extension.
  Resources::SetRoot(root);
  std::string error;
  auto tree = TemplateLoader::Instantiate("UI/RenderProbe", &error);
  // Stops the test here on a null tree, before it would be moved into the canvas.
  ASSERT_NE(tree, nullptr) << error;
  canvasNode->AddChild(std::move(tree));
  Frame();
  Color jade = Color::Hex("#2E8B57");
  // The panel covers 100 to 300 on both axes and its stretched child fills it, so (290, 290) shows
  // white at alpha 0.5 over jade. The label reaches no higher than y = 200 and stays clear of this
  // point.
  EXPECT_COLOR_NEAR(At(290, 290), Color::Lerp(jade, Color::White(), 0.5f));
  EXPECT_COLOR_NEAR(At(310, 150), Color::Hex("#F4E9D3"));  // the label is clipped by the panel's mask
  // The panel's image, the faded image and the label make three; the mask and the group add no
  // draw call of their own.
  EXPECT_EQ(renderer->stats().drawCalls, 3);
}

}  // namespace
