// Every shipped template loads with only the keys its components declare, and a copy of it (the way pools
// and effects make their instances) keeps every declared property of every component.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "app/game_app.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"

namespace {

using engine::Node;

std::string Join(const std::vector<std::string_view>& keys) {
  std::string all;
  for (auto key : keys) all += (all.empty() ? "" : ", ") + std::string(key);
  return all;
}

// Walks a tree and its copy side by side; counts the components compared.
void ExpectSameTree(const Node& source, const Node& copy, const std::string& path, int& compared) {
  EXPECT_EQ(source.name(), copy.name()) << path;
  EXPECT_EQ(source.activeSelf(), copy.activeSelf()) << path;
  ASSERT_EQ(source.components().size(), copy.components().size()) << path;
  for (size_t i = 0; i < source.components().size(); ++i) {
    const engine::Component& a = *source.components()[i];
    const engine::Component& b = *copy.components()[i];
    std::string what = path + " (" + engine::ClassRegistry::Get().NameOf(a) + ")";
    ASSERT_EQ(typeid(a), typeid(b)) << what;
    EXPECT_EQ(a.enabled(), b.enabled()) << what;
    EXPECT_EQ(a.DifferingProperties(b), std::vector<std::string_view>{})
        << what << " differs in " << Join(a.DifferingProperties(b));
    ++compared;
  }
  ASSERT_EQ(source.childCount(), copy.childCount()) << path;
  for (size_t i = 0; i < source.childCount(); ++i)
    ExpectSameTree(*source.child(i), *copy.child(i), path + "/" + source.child(i)->name(), compared);
}

}  // namespace

TEST(TemplateClones, EveryShippedTemplateLoadsItsDeclaredKeysAndClonesWithEveryProperty) {
  const std::filesystem::path resources = IDIOM_BINARY_DIR "/resources";
  engine::Resources::SetRoot(resources);
  app::RegisterAllClasses();
  engine::TemplateLoader::ClearCache();
  engine::Log::SetHistoryLimit(5000);
  engine::Log::ClearHistory();

  int templates = 0, compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resources / "UI")) {
    if (entry.path().extension() != ".json") continue;
    std::string path = (std::filesystem::path("UI") /
                        std::filesystem::relative(entry.path(), resources / "UI").replace_extension())
                           .generic_string();
    SCOPED_TRACE(path);
    std::string error;
    auto source = engine::TemplateLoader::Instantiate(path, &error);
    ASSERT_NE(source, nullptr) << error;
    auto copy = source->Instantiate();
    ASSERT_NE(copy, nullptr);
    ExpectSameTree(*source, *copy, source->name(), compared);
    ++templates;
  }
  EXPECT_GT(templates, 0);
  EXPECT_GT(compared, templates) << "the templates carry components to compare";
  // A key no component declares is a typo or a property left out of its class's list.
  for (const auto& line : engine::Log::History())
    EXPECT_EQ(line.text.find("unknown property"), std::string::npos) << line.text;
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

// The comparison sees a property changed on either side, and a copy takes the value as it is at run time.
TEST(TemplateClones, ACopyTakesPropertiesAsTheyAreNowAndTheComparisonSeesAChange) {
  engine::Resources::SetRoot(IDIOM_BINARY_DIR "/resources");
  app::RegisterAllClasses();
  Node label("Label");
  auto* text = label.AddComponent<engine::Text>();
  text->SetText("画龙点睛");
  text->SetFontSize(72);
  text->SetColor(engine::Color::Hex("#B22222"));
  auto copy = label.Instantiate();
  auto* copied = copy->GetComponent<engine::Text>();
  EXPECT_TRUE(text->DifferingProperties(*copied).empty());
  EXPECT_EQ(copied->text(), "画龙点睛");
  EXPECT_FALSE(copied->raycastTarget());

  copied->SetText("一");
  copied->SetColor(engine::Color::White());
  EXPECT_EQ(text->DifferingProperties(*copied), (std::vector<std::string_view>{"color", "text"}));
}
