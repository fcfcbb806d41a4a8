/*
 * Builds node trees from JSON template files and checks their hierarchy, rectangles and component
 * properties, as well as the errors for files that cannot be used. Instantiate parses a file and
 * the templates it includes, keeps them in a cache, and builds a separate tree on each call.
 * Components receive their properties while the tree is still detached and wake up once it joins
 * an active scene. Class registry, cache and log history are shared between tests, so the fixture
 * prepares them each time.
 */
#include "engine/resources/template.hpp"

#include <gtest/gtest.h>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/resources/temp_root.hpp"

using engine::LogType;
using engine::Node;
using engine::TemplateLoader;

namespace {

// A component that reads its properties from the template and notes what it saw when it woke up.
struct Probe : engine::ComponentT<Probe> {
  std::string label = "none";
  int count = 0;
  engine::Color color = engine::Color::White();
  std::string seenInAwake;  // runtime state, not a property
  // The one list behind loading, cloning and comparing; a member left out of it, such as
  // seenInAwake, takes part in none of them. Its order is also the order in which names are
  // reported.
  static constexpr auto Properties() {
    return std::tuple{engine::Property("label", &Probe::label), engine::Property("count", &Probe::count),
                      engine::Property("color", &Probe::color)};
  }
  // Records the label at the moment of waking: "none" here would mean that Awake ran before the
  // properties were loaded.
  void Awake() override { seenInAwake = label; }
};

// One whose Load insists on a key.
struct Strict : engine::ComponentT<Strict> {
  // at() throws when the key is missing. The loader has to turn that exception into a load error,
  // which the UI/Throws row checks.
  void Load(const nlohmann::json& properties) override { (void)properties.at("required").get<int>(); }
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered under the full name, yet templates may also use the last part alone: the files
    // below say both "Probe" and "Tests.Probe".
    engine::ClassRegistry::Get().Register<Probe>("engine_resources_tests", "Tests.Probe");
    engine::ClassRegistry::Get().Register<Strict>("engine_resources_tests", "Tests.Strict");
    engine::Log::SetConsoleLevel(LogType::Error);
    engine::Log::ClearHistory();
    // The tests reuse paths such as UI/Main in a new folder each time, so a template cached by an
    // earlier test would be served in place of the file written here.
    TemplateLoader::ClearCache();
    root.Write("UI/Cell.json", R"({
      "name": "Cell", "size": [100, 100],
      "components": [{"type": "Probe", "label": "cell"}],
      "children": [{"name": "Char", "stretch": true, "components": [{"type": "Tests.Probe", "label": "char"}]}]
    })");
    // Covers a plain node with every placement key, a child stretched with margins, and an
    // included template with overrides. Neither the // comment nor the key starting with an
    // underscore may cause a warning.
    root.Write("UI/Main.json", R"({
      // the home screen
      "_note": "a comment key",
      "stretch": true,
      "children": [
        {"name": "Panel", "anchor": [0.5, 0], "pivot": [0.5, 0], "pos": [0, 220], "size": [420, 140],
         "scale": 2, "rotation": 90, "active": false,
         "components": [{"type": "Probe", "label": "panel", "count": 3, "color": "#B22222", "enabled": false}]},
        {"name": "Inset", "stretch": [10, 20, 30, 40]},
        {"template": "UI/Cell", "name": "Cell_7", "pos": [5, 6],
         "components": [{"type": "Probe", "label": "extra"}],
         "children": [{"name": "Badge"}]}
      ]
    })");
  }
  void TearDown() override {
    TemplateLoader::ClearCache();
    engine::Log::SetConsoleLevel(LogType::Information);
  }
  // For templates that must fail: expects no tree and hands back the error text for the caller to
  // search.
  std::string InstantiateError(const std::string& path) {
    std::string error;
    EXPECT_EQ(TemplateLoader::Instantiate(path, &error), nullptr);
    return error;
  }
  test::TempRoot root;
};

TEST_F(TemplateTest, NestedTemplateBuildsHierarchyRectsAndProperties) {
  engine::Engine world;
  auto tree = TemplateLoader::Instantiate("UI/Main");
  ASSERT_TRUE(tree);
  EXPECT_TRUE(engine::Log::History().empty());
  // The file gives its root no name, so the last part of the path is used.
  EXPECT_EQ(tree->name(), "Main");
  ASSERT_EQ(tree->childCount(), 3u);
  EXPECT_EQ(tree->child(0)->name(), "Panel");
  EXPECT_EQ(tree->child(1)->name(), "Inset");
  EXPECT_EQ(tree->child(2)->name(), "Cell_7");
  // "stretch": true spreads the anchors over the whole parent and leaves no size difference.
  EXPECT_EQ(tree->anchorMin(), (engine::Vec2{0, 0}));
  EXPECT_EQ(tree->anchorMax(), (engine::Vec2{1, 1}));
  EXPECT_EQ(tree->sizeDelta(), (engine::Vec2{0, 0}));

  Node* panel = tree->Find("Panel");
  // A single "anchor" point sets both the minimum and the maximum.
  EXPECT_EQ(panel->anchorMin(), (engine::Vec2{0.5f, 0}));
  EXPECT_EQ(panel->anchorMax(), (engine::Vec2{0.5f, 0}));
  EXPECT_EQ(panel->pivot(), (engine::Vec2{0.5f, 0}));
  EXPECT_EQ(panel->anchoredPosition(), (engine::Vec2{0, 220}));
  EXPECT_EQ(panel->size(), (engine::Vec2{420, 140}));
  // The one number scales x and y; z stays 1.
  EXPECT_EQ(panel->localScale(), (engine::Vec3{2, 2, 1}));
  EXPECT_EQ(panel->localEulerAngles().z, 90);
  EXPECT_FALSE(panel->activeSelf());
  auto* panelProbe = panel->GetComponent<Probe>();
  ASSERT_TRUE(panelProbe);
  EXPECT_EQ(panelProbe->label, "panel");
  EXPECT_EQ(panelProbe->count, 3);
  EXPECT_EQ(panelProbe->color, engine::Color::Hex("#B22222"));
  EXPECT_FALSE(panelProbe->enabled());

  // Margins of a stretched child, measured against a 1080x1920 parent.
  tree->SetSizeDelta({1080, 1920});
  // With both anchors on one point the size is sizeDelta itself, so the root measures 1080x1920
  // without having a parent.
  tree->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  Node* inset = tree->Find("Inset");
  // The margins are left, bottom, right and top. 10 + 30 come off the width and 20 + 40 off the
  // height, which leaves 1040x1860.
  EXPECT_EQ(inset->size(), (engine::Vec2{1080 - 40, 1920 - 60}));
  engine::Rect r = inset->rect();
  engine::Vec2 bottomLeft = inset->localPosition().xy() + engine::Vec2{r.x, r.y};
  // Measured from the centre of the parent, whose lower left corner is (-540, -960); the margins
  // move that to (-530, -940).
  EXPECT_EQ(bottomLeft, (engine::Vec2{-540 + 10, -960 + 20}));

  // The included cell: its own root with the overrides, its components first, then the listed ones.
  Node* cell = tree->Find("Cell_7");
  EXPECT_EQ(cell->anchoredPosition(), (engine::Vec2{5, 6}));
  // The include does not give a size, so the one from Cell.json stays.
  EXPECT_EQ(cell->size(), (engine::Vec2{100, 100}));
  auto probes = cell->GetComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->label, "cell");
  EXPECT_EQ(probes[1]->label, "extra");
  ASSERT_EQ(cell->childCount(), 2u);
  EXPECT_EQ(cell->child(0)->name(), "Char");
  EXPECT_EQ(cell->child(1)->name(), "Badge");
  EXPECT_EQ(cell->Find("Char")->GetComponent<Probe>()->label, "char");

  // Properties are in place before the tree wakes up.
  EXPECT_EQ(probes[0]->seenInAwake, "");
  // Ownership moves to the scene while the nodes stay where they are, so the probes pointers
  // remain usable below.
  world.sceneRoot()->AddChild(std::move(tree));
  EXPECT_EQ(probes[0]->seenInAwake, "cell");
  EXPECT_EQ(probes[1]->seenInAwake, "extra");
}

TEST_F(TemplateTest, ParsedOnceThenServedFromTheCache) {
  // The counter runs on across tests, so only differences from this value mean anything.
  size_t before = TemplateLoader::ParseCount();
  auto first = TemplateLoader::Instantiate("UI/Main");
  EXPECT_EQ(TemplateLoader::ParseCount(), before + 2);  // Main and the Cell it includes
  auto second = TemplateLoader::Instantiate("UI/Main");
  auto cell = TemplateLoader::Instantiate("UI/Cell");
  EXPECT_EQ(TemplateLoader::ParseCount(), before + 2);
  ASSERT_TRUE(second && cell);
  EXPECT_NE(first->child(2), second->child(2));  // separate trees
  EXPECT_EQ(second->Find("Cell_7/Char")->GetComponent<Probe>()->label, "char");
  TemplateLoader::ClearCache();
  TemplateLoader::Instantiate("UI/Cell");
  // Only Cell is parsed again, which adds one to the two from before.
  EXPECT_EQ(TemplateLoader::ParseCount(), before + 3);
}

TEST_F(TemplateTest, LoadErrorsNameTheResourceAndTheNode) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  // An unnamed root appears in messages under the last part of its path, and an unnamed child
  // under its index, as in Unnamed/children[1]. The error names the file in which the fault was
  // found.
  const Case cases[] = {
      {"UI/Unknown", R"({"children": [{"name": "Panel", "components": [{"type": "Nope"}]}]})",
       "UI/Unknown: node 'Unknown/Panel': unknown component type 'Nope'"},
      {"UI/Broken", R"({"name": "Broken", "children": [ })", "UI/Broken: not valid JSON"},
      {"UI/BadPos",
       R"({"name": "Root", "children": [{"name": "A", "children": [{"name": "B", "pos": "left"}]}]})",
       "UI/BadPos: node 'Root/A/B': \"pos\" must be [x, y]"},
      {"UI/Unnamed", R"({"children": [{"name": "A"}, {"size": [1]}]})",
       "UI/Unnamed: node 'Unnamed/children[1]': \"size\" must be [x, y]"},
      {"UI/NotNode", R"({"children": [3]})",
       "UI/NotNode: node 'NotNode/children[0]': a node must be an object"},
      {"UI/NoType", R"({"components": [{"label": "x"}]})",
       "UI/NoType: node 'NoType': components[0] has no \"type\""},
      {"UI/Throws", R"({"name": "T", "components": [{"type": "Strict"}]})",
       "UI/Throws: node 'T': the properties of 'Strict' could not be read"},
      {"UI/Missing", nullptr, "UI/Missing: no such template"},
      {"UI/Outer", R"({"children": [{"name": "Slot", "template": "UI/Broken"}]})",
       "UI/Outer: node 'Outer/Slot': the included template 'UI/Broken' could not be loaded"},
  };
  // All files are written before any is loaded, so a row may include the file of another, as
  // UI/Outer does with UI/Broken. A null text means that no file is written.
  for (const auto& c : cases)
    if (c.text) root.Write(std::string(c.file) + ".json", c.text);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    engine::Log::ClearHistory();
    std::string error = InstantiateError(c.file);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The same message goes to the caller and, with a prefix, to the log.
    EXPECT_TRUE(engine::Log::HistoryContains(std::string("load error: ") + c.message));
  }
  // The game goes on: a good template still loads.
  EXPECT_TRUE(TemplateLoader::Instantiate("UI/Cell"));
}

TEST_F(TemplateTest, TemplateIncludingItselfIsRefused) {
  root.Write("UI/A.json", R"({"children": [{"name": "ToB", "template": "UI/B"}]})");
  root.Write("UI/B.json", R"({"children": [{"name": "ToA", "template": "UI/A"}]})");
  root.Write("UI/Self.json", R"({"template": "UI/Self"})");
  std::string error = InstantiateError("UI/A");
  // The loop is noticed in B, where A comes up a second time. The message therefore names B's node
  // and lists the chain from the template first asked for.
  EXPECT_NE(error.find("UI/B: node 'B/ToA': the template 'UI/A' includes itself (UI/A -> UI/B -> UI/A)"),
            std::string::npos)
      << error;
  // The shortest loop: a root that includes its own file.
  EXPECT_NE(InstantiateError("UI/Self").find("includes itself"), std::string::npos);
}

// A tree nested beyond reason is refused with a load error instead of running out of stack: one file
// 20,000 nodes deep, and chains of included templates, each file shallow, that nest too deep together
// (also when the included template was read before, at a shallow place, and comes from the cache).
TEST_F(TemplateTest, TemplatesNestedTooDeepAreRefused) {
  std::string deep;
  // Each step adds an object and an array, so the text is about 40,000 JSON levels deep. The JSON
  // reader refuses it at 128, before any nodes are counted.
  for (int i = 0; i < 20000; ++i) deep += R"({"children": [)";
  deep += "{}";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  root.Write("UI/Deep.json", deep);
  // Chain_k: its root is an instance of Chain_(k-1), under one node of its own.
  root.Write("UI/Chain_0.json", R"({"name": "Leaf"})");
  // Each file adds one node above the previous template, so Chain_k is k + 1 levels deep: 61 for
  // Chain_60 and 71 for Chain_70.
  for (int k = 1; k <= 70; ++k)
    root.Write("UI/Chain_" + std::to_string(k) + ".json",
               R"({"children": [{"template": "UI/Chain_)" + std::to_string(k - 1) + R"("}]})");
  // Ten nodes, then Chain_60 below them.
  std::string tall = R"({"template": "UI/Chain_60"})";
  // Ten nodes above the 61 of Chain_60 make 71 levels, although either part alone is within the
  // limit of 64.
  for (int i = 0; i < 10; ++i) tall = R"({"children": [)" + tall + "]}";
  root.Write("UI/Tall.json", tall);

  // None of the ten nodes has a name, so the path to the include consists of the file's name and
  // ten indexes.
  std::string tallPath = "Tall";
  for (int i = 0; i < 10; ++i) tallPath += "/children[0]";

  // The order of the rows matters: Chain_60 loads first, so Tall meets it in the cache and its
  // depth has to be checked again at the new place.
  struct Case {
    const char* file;
    std::string message;  // empty: it loads
  } cases[] = {
      {"UI/Deep", "UI/Deep: not read: nested deeper than 128 levels"},
      {"UI/Chain_60", ""},  // 61 levels
      {"UI/Chain_70", "deeper than 64 levels"},
      {"UI/Tall",
       "UI/Tall: node '" + tallPath + "': the template 'UI/Chain_60' nests deeper than 64 levels here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    engine::Log::ClearHistory();
    if (c.message.empty()) {
      EXPECT_TRUE(TemplateLoader::Instantiate(c.file));
      continue;
    }
    std::string error = InstantiateError(c.file);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // One error in the log, even though the failure passes up through several including files.
    EXPECT_EQ(test::CountLogs(LogType::Error, c.message), 1);
  }
  TemplateLoader::ClearCache();  // read fresh, the chain of files itself is too long
  EXPECT_NE(InstantiateError("UI/Chain_70").find("deeper than 64 levels"), std::string::npos);
  EXPECT_TRUE(TemplateLoader::Instantiate("UI/Cell")) << "the game goes on";
}

TEST_F(TemplateTest, WrongPropertyTypesAndTyposAreWarnedWithTheirPlace) {
  // "postion" and "colour" are not known keys, "count" has the wrong type, and "_why" is skipped
  // silently because of its underscore. None of them stops the template from loading.
  root.Write("UI/Warn.json", R"({"name": "W", "postion": [1, 2],
      "components": [{"type": "Probe", "count": "three", "label": "ok", "colour": "#B22222", "_why": "noted"}]})");
  auto tree = TemplateLoader::Instantiate("UI/Warn");
  ASSERT_TRUE(tree);
  // The text "three" does not fit, so the default stays.
  EXPECT_EQ(tree->GetComponent<Probe>()->count, 0);
  EXPECT_EQ(tree->GetComponent<Probe>()->label, "ok");
  EXPECT_EQ(tree->GetComponent<Probe>()->color, engine::Color::White());
  EXPECT_TRUE(engine::Log::HistoryContains("UI/Warn: node 'W': unknown key \"postion\""));
  EXPECT_TRUE(engine::Log::HistoryContains("UI/Warn: W (Probe): 'count' should be a whole number"));
  // A key the component does not declare as a property is a typo or a forgotten declaration.
  EXPECT_TRUE(engine::Log::HistoryContains(
      "UI/Warn: node 'W': components[0] (Probe): unknown property \"colour\" is ignored"));
  EXPECT_FALSE(engine::Log::HistoryContains("\"_why\""));
}

// A clone takes the declared properties as they are now and the enabled flag; runtime state starts fresh.
TEST_F(TemplateTest, AClonesTakesThePropertiesAndNotTheRuntimeState) {
  engine::Engine world;
  Node* main = world.sceneRoot()->AddChild(TemplateLoader::Instantiate("UI/Main"));
  auto* panel = main->Find("Panel")->GetComponent<Probe>();
  // Panel is inactive in the template, so its component slept when the tree joined the scene.
  // Activating the node wakes it even though the component itself is disabled.
  main->Find("Panel")->SetActive(true);
  ASSERT_EQ(panel->seenInAwake, "panel");
  panel->count = 9;  // changed at run time: still a property

  // The copy does not belong to a scene yet, so its Awake has not run and seenInAwake is still
  // empty.
  auto copy = main->Instantiate();
  auto* cloned = copy->Find("Panel")->GetComponent<Probe>();
  ASSERT_NE(cloned, panel);
  // Only declared properties are compared: seenInAwake is "panel" in one and empty in the other,
  // yet nothing is listed.
  EXPECT_TRUE(panel->DifferingProperties(*cloned).empty());
  EXPECT_EQ(cloned->label, "panel");
  EXPECT_EQ(cloned->count, 9);
  EXPECT_EQ(cloned->color, engine::Color::Hex("#B22222"));
  EXPECT_FALSE(cloned->enabled());
  EXPECT_EQ(cloned->seenInAwake, "");
  EXPECT_EQ(cloned->PropertyNames(), (std::vector<std::string_view>{"label", "count", "color"}));

  cloned->label = "moved";
  cloned->color = engine::Color::Black();
  // Listed in the order of declaration; count is 9 in both and is left out.
  EXPECT_EQ(panel->DifferingProperties(*cloned), (std::vector<std::string_view>{"label", "color"}));
}

TEST_F(TemplateTest, RequireChildFindsReferencesOrNamesTheMissingPath) {
  engine::Engine world;
  Node* main = world.sceneRoot()->AddChild(TemplateLoader::Instantiate("UI/Main"));
  ASSERT_TRUE(main);
  EXPECT_EQ(engine::RequireChild(main, "Cell_7/Char"), main->Find("Cell_7/Char"));
  // The search may start from a component instead of a node, and an empty path means the starting
  // node itself.
  auto* probe = engine::RequireChild<Probe>(main->GetComponentInChildren<Probe>(true), "");
  EXPECT_TRUE(probe);
  EXPECT_TRUE(engine::RequireChild<Probe>(main, "Panel"));
  // Successful lookups must leave no trace in the log.
  EXPECT_TRUE(engine::Log::History().empty());

  EXPECT_FALSE(engine::RequireChild(main, "Cell_7/Nothing"));
  // The reported path begins with the name of the starting node, not just with the part that was
  // asked for.
  EXPECT_TRUE(engine::Log::HistoryContains("load error: 'Main/Cell_7/Nothing' is missing"));
  // Here the node exists but lacks the component, which gives a different message, with the class
  // under its registered name.
  EXPECT_FALSE(engine::RequireChild<Strict>(main, "Panel"));
  EXPECT_TRUE(engine::Log::HistoryContains("load error: 'Main/Panel' has no Tests.Strict component"));
}

}  // namespace
