// The JSON the game reads from outside, fed nested too deep or too long to each real reader: a level
// file, the configuration reply of a real server on loopback, the ad source kept in the store and a
// layout template. Each refuses the text with one error naming its source and the reason, nothing runs
// out of stack, and the game goes on with its defaults; the stored copy is dropped so that the next
// start does not read it again.
#include <string>
#include <vector>

#include "ads_fixture.hpp"
#include "config/config_server.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/temp_root.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/level_data.hpp"

namespace ads_test {
namespace {

using Manager = KorvexGames::Config::ConfigManager<IdiomConfig>;

class OutsideJsonTest : public AdsFixture {
 protected:
  // The remote configuration: whether the reply became the game's record.
  // Error lines that contain the text.
  static int CountErrors(const std::string& needle) {
    int n = 0;
    for (const auto& m : engine::Log::History())
      if (m.type == engine::LogType::Error && m.text.find(needle) != std::string::npos) ++n;
    return n;
  }

  // Whether the remote record was taken. The shipped copy serves first; this waits for the server's answer
  // to be used or refused (`refusal`, when one is expected, names the error line that ends the wait).
  bool ConfigAccepted(config_test::ConfigServer& server, const std::string& text, const char* refusal) {
    Manager::ResetInstance();
    server.Serve(text);
    bool remote = false;
    Manager::Instance().Init(
        windows, server.Template(), [](std::shared_ptr<IdiomConfig>) {}, [] {}, nullptr,
        [&](std::shared_ptr<IdiomConfig>) { remote = true; });
    // Wall-clock time: a 32 MB reply takes a while to arrive in a sanitizer build.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto refused = [&] { return refusal && CountErrors(refusal) > 0; };
    while (!remote && !refused() && std::chrono::steady_clock::now() < deadline) {
      world->Step(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(remote || refused()) << "the reply was handled";
    Manager::ResetInstance();
    return remote;
  }

  // The ad source kept from the last run, read at the start: whether it was used.
  bool StoredAccepted(const std::string& text) {
    store.SetString(AdManager::kConfigKey, text);
    AdManager::Instance()->PreProcess();
    return AdManager::Instance()->firstAdConfig.has_value();
  }

  // A level file, read the way the level loader reads one.
  static bool LevelRead(const std::string& text) {
    test::TempRoot root;
    root.Write(IdiomManager::LevelPath(1), text);
    auto file = engine::Resources::LoadText(IdiomManager::LevelPath(1));
    auto json = file ? engine::ParseJson(*file, IdiomManager::LevelPath(1)) : std::nullopt;
    if (!json) return false;
    LevelData data;
    engine::FromJson(*json, data, IdiomManager::LevelPath(1));
    return true;
  }

  static bool TemplateBuilt(const std::string& text) {
    test::TempRoot root;
    root.Write("UI/Outside.json", text);
    engine::TemplateLoader::ClearCache();
    bool built = engine::TemplateLoader::Instantiate("UI/Outside") != nullptr;
    engine::TemplateLoader::ClearCache();
    return built;
  }
};

TEST_F(OutsideJsonTest, EveryReaderRefusesTextsNestedTooDeepOrTooLong) {
  // The shape of the hostile configuration reply: `levels` arrays deep in the first record's ad list.
  auto reply = [](size_t levels, bool closed) {
    return R"({"configs":[{"adConfigs":)" + std::string(levels, '[') +
           (closed ? std::string(levels, ']') + "}]}" : "");
  };
  std::string objects = R"({"idioms":)";
  for (int i = 0; i < 80000; ++i) objects += R"({"a":)";
  objects += "1" + std::string(80000, '}') + "}";
  const size_t wrapper = 3;  // the reply's own object, array and record
  const std::string padded = R"({"configs":[{}],"pad":")";
  std::string huge = padded + std::string(engine::kMaxJsonBytes - padded.size() - 1, 'x') + "\"}";

  struct Case {
    const char* name;
    std::string text;
    const char* refusal;  // null: read (its wrong-typed parts are only warned about)
  } cases[] = {
      {"100,000 arrays, closed", reply(100000, true), "not read: nested deeper than 128 levels"},
      {"100,000 arrays, never closed", reply(100000, false), "not read: nested deeper than 128 levels"},
      {"80,000 objects", objects, "not read: nested deeper than 128 levels"},
      {"one level past the limit", reply(engine::kMaxJsonDepth - wrapper + 1, true),
       "not read: nested deeper than 128 levels"},
      {"at the limit", reply(engine::kMaxJsonDepth - wrapper, true), nullptr},
      {"one byte past the size limit", huge + " ", "not read: too large"},
  };
  config_test::ConfigServer server;
  server.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool read = c.refusal == nullptr;
    auto refusedOnce = [&](const std::string& source) {
      return read ? CountLog("not read:") == 0 : CountLog(source + ": " + c.refusal) == 1;
    };

    engine::Log::ClearHistory();
    EXPECT_EQ(LevelRead(c.text), read);
    EXPECT_TRUE(refusedOnce("Data/Level/Level_1"));

    engine::Log::ClearHistory();
    EXPECT_EQ(TemplateBuilt(c.text), read);
    EXPECT_TRUE(refusedOnce("UI/Outside"));

    engine::Log::ClearHistory();
    EXPECT_EQ(ConfigAccepted(server, c.text, c.refusal), read);
    // The configuration logs each failing reason once, as an error line naming the source.
    EXPECT_TRUE(read ? CountLog("not read:") == 0 : CountErrors(std::string("GameConfig: ") + c.refusal) == 1);

    engine::Log::ClearHistory();
    EXPECT_EQ(StoredAccepted(c.text), read);
    EXPECT_TRUE(refusedOnce(AdManager::kConfigKey));
    EXPECT_EQ(store.HasKey(AdManager::kConfigKey), read) << "an unreadable stored copy is dropped";
    // The next start reads nothing and says nothing.
    engine::Log::ClearHistory();
    AdManager::Instance()->PreProcess();
    EXPECT_EQ(CountLog("解析本地广告配置出错"), 0);
    store.DeleteKey(AdManager::kConfigKey);
  }
}

}  // namespace
}  // namespace ads_test
