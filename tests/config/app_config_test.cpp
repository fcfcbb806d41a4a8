// The app configuration, the language choice and the translation of labels.
#include "config/app_config.hpp"

#include <nlohmann/json.hpp>

#include "config/lang.hpp"
#include "config/lang_text.hpp"
#include "config_fixture.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/text.hpp"

namespace config_test {
namespace {

using KorvexGames::BuildTools::Config::AppConfig;
using KorvexGames::i18n::Lang;
using KorvexGames::i18n::LangText;

class AppConfigTest : public ConfigFixture {};

// No value from CheckStartup means that start-up may go on; a value is the message to show.
TEST_F(AppConfigTest, ShippedDocumentAndItsDefaults) {
  EXPECT_EQ(AppConfig::CheckStartup(), std::nullopt);
  const AppConfig& app = AppConfig::Instance();
  EXPECT_EQ(&app, &AppConfig::Instance()) << "read once, kept";
  ASSERT_EQ(app.localizedConfigs.size(), 2u);
  EXPECT_EQ(app.GetLocalizedConfig("en")->lang, "en");
  EXPECT_EQ(app.GetLocalizedConfig("fr")->lang, "cn") << "a language without a section takes the first";
  EXPECT_EQ(app.channelID, "default");
  EXPECT_TRUE(app.isRequestPermission);

  // A document with a single section and nothing else shows which values the fields take when
  // their keys are absent.
  AppConfig bare = *AppConfig::Parse(R"({"localizedConfigs": [{"lang": "en"}]})", "test", nullptr);
  EXPECT_EQ(bare.channelID, "default");
  EXPECT_TRUE(bare.isRequestPermission);
  EXPECT_FALSE(bare.showAdWhenAvailable);
  // Without a fake ID the platform's package ID is returned; once one is set, it wins.
  EXPECT_EQ(bare.GetFakeOrRealApplicationID(), engine::Platform::PackageId());
  bare.fakeApplicationID = "com.example.fake";
  EXPECT_EQ(bare.GetFakeOrRealApplicationID(), "com.example.fake");
}

TEST_F(AppConfigTest, EveryChineseVariantReadsChinese) {
  // Only the first entry names std::pair; it fixes the element type for the braced entries after
  // it. "zu" is there because it shares its first letter with "zh" and must still read as English.
  for (auto [tag, lang] : {std::pair{"zh", "cn"},
                           {"zh-CN", "cn"},
                           {"zh-TW", "cn"},
                           {"zh-Hant-HK", "cn"},
                           {"zh-Hans", "cn"},
                           {"ja-JP", "en"},
                           {"en-US", "en"},
                           {"zu", "en"}})
    EXPECT_EQ(AppConfig::LangFor(tag), lang) << tag;
  // The environment writes the locale with an underscore and an encoding, unlike the tags above,
  // and must lead to the same choice.
  ScopedEnv env("LC_ALL", "zh_TW.UTF-8");
  EXPECT_EQ(AppConfig::Instance().lang(), "cn");
}

TEST_F(AppConfigTest, MissingOrUnreadableFilesStopStartUpWithOneMessageNamingThem) {
  // From here the configuration is looked up among temporary resources, where it does not exist
  // until WriteResource puts it there.
  UseTemporaryResources();
  auto missing = AppConfig::CheckStartup();
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->find("\"Configs/AppConfig\""), std::string::npos) << *missing;
  EXPECT_TRUE(AppConfig::Instance().localizedConfigs.empty()) << "Instance itself serves defaults";

  // The first text is not JSON at all; the second parses but has no section to fall back on, which
  // is refused as well.
  for (const char* bad : {"{ nope", R"({"localizedConfigs": []})"}) {
    WriteResource("Configs/AppConfig.json", bad);
    auto message = AppConfig::CheckStartup();
    ASSERT_TRUE(message) << bad;
    EXPECT_NE(message->find("Configs/AppConfig"), std::string::npos);
  }

  WriteResource("Configs/AppConfig.json", R"({"localizedConfigs": [{"lang": "en"}]})");
  // The Instance call above has already kept an empty configuration, so it is dropped to let the
  // valid document be read.
  AppConfig::ResetInstance();
  // en_GB comes down to "en", hence the table name Lang/en in the message.
  ScopedEnv env("LC_ALL", "en_GB.UTF-8");
  auto noTable = Lang::CheckStartup();
  ASSERT_TRUE(noTable);
  EXPECT_NE(noTable->find("\"Lang/en\""), std::string::npos) << *noTable;
  // A repeated key is refused, with the key named, rather than one of the two values being picked
  // silently.
  WriteResource("Lang/en.json", R"({"items": [{"key": "a", "value": "1"}, {"key": "a", "value": "2"}]})");
  auto duplicate = Lang::CheckStartup();
  ASSERT_TRUE(duplicate);
  EXPECT_NE(duplicate->find("\"a\" twice"), std::string::npos) << *duplicate;
}

TEST_F(AppConfigTest, TranslateGivesTheTableTextOrTheKeyItself) {
  {
    // The braces end this locale's scope before the Chinese one is set below.
    ScopedEnv env("LC_ALL", "en_US.UTF-8");
    Lang& lang = Lang::Instance();
    EXPECT_EQ(lang.language, "en");
    EXPECT_EQ(lang.translate("开始游戏"), "Play");
    EXPECT_EQ(lang.translate("没有这个词"), "没有这个词");
    EXPECT_EQ(lang.translate("知道了"), "Got it");
  }
  // Both instances hold on to what they read under the English locale, so both are dropped before
  // the language is asked for again.
  Lang::ResetInstance();
  AppConfig::ResetInstance();
  ScopedEnv env("LC_ALL", "zh_CN.UTF-8");
  EXPECT_EQ(Lang::Instance().language, "cn");
  EXPECT_EQ(Lang::Instance().translate("开始游戏"), "开始游戏");
}

// A label with a LangText as a template would build it.
struct Label {
  // Neither pointer owns anything: the node belongs to the scene, and the text to the node.
  engine::Text* text;
  engine::Node* node;
};

class LangTextTest : public ConfigFixture {
 protected:
  // Text, size and configs are all set while the node is still detached, because LangText does its
  // work in Awake, which runs when the node joins the scene. Values set after that would overwrite
  // its result.
  Label Make(const std::string& text, const nlohmann::json& configs) {
    auto node = std::make_unique<engine::Node>("Label");
    node->SetSizeDelta({300, 60});
    auto* label = node->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(30);
    auto* lt = node->AddComponent<LangText>();
    lt->Load(nlohmann::json{{"langConfigs", configs}});
    engine::Node* live = world->sceneRoot()->AddChild(std::move(node));  // Awake runs now
    return {live->GetComponent<engine::Text>(), live};
  }
};

// ja_JP has no language of its own here and falls to "en". The cn entry is passed over, and of the
// two en entries only the first counts: its zeros leave the font size at 30 and the height at 60,
// and the 12 and 10 of the second are not applied.
TEST_F(LangTextTest, JapaneseDeviceTranslatesTakesTheLatinFontAndTheFirstOverride) {
  ScopedEnv env("LC_ALL", "ja_JP.UTF-8");
  auto label = Make("开始游戏", nlohmann::json::parse(R"([
      {"langName": "cn", "bestFit": true, "fontSize": 99},
      {"langName": "en", "bestFit": true, "fontSize": 0, "height": 0},
      {"langName": "en", "bestFit": false, "fontSize": 12, "height": 10}])"));
  EXPECT_EQ(label.text->text(), "Play");
  EXPECT_EQ(label.text->font(), "new");
  EXPECT_EQ(LangText::defaultFont, std::optional<std::string>("new"));
  EXPECT_TRUE(label.text->bestFit()) << "the first en entry only switches best fit on";
  EXPECT_FLOAT_EQ(label.text->fontSize(), 30);
  EXPECT_FLOAT_EQ(label.node->size().y, 60);
  // The font name must also lead to a font the library knows; -1 stands for none.
  EXPECT_NE(engine::FontLibrary::Instance().Resolve("new"), -1);

  // With no bestFit key best fit stays off, while the non-zero size and height replace 30 and 60.
  auto sized = Make("知道了", nlohmann::json::parse(R"([{"langName": "en", "fontSize": 22, "height": 80}])"));
  EXPECT_EQ(sized.text->text(), "Got it");
  EXPECT_FALSE(sized.text->bestFit());
  EXPECT_FLOAT_EQ(sized.text->fontSize(), 22);
  EXPECT_FLOAT_EQ(sized.node->size().y, 80);
  EXPECT_FLOAT_EQ(sized.node->size().x, 300) << "the width stays";
}

TEST_F(LangTextTest, ChineseDeviceKeepsTheTemplateFont) {
  ScopedEnv env("LC_ALL", "zh_CN.UTF-8");
  auto label = Make("开始游戏", nlohmann::json::array());
  EXPECT_EQ(label.text->text(), "开始游戏");
  // In Chinese no replacement font is chosen, so the label keeps the one it was built with.
  EXPECT_FALSE(LangText::defaultFont);
  EXPECT_NE(label.text->font(), "new");
}

}  // namespace
}  // namespace config_test
