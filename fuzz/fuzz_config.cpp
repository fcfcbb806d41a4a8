// Configuration records: the app configuration ("Configs/AppConfig"), the game configuration group
// (shipped "Configs/GameConfig/GameConfig" or fetched from the configuration server) and the
// translation tables ("Lang/cn", "Lang/en"), each read by the game's own reader.
#include <string>
#include <vector>

#include "config/app_config.hpp"
#include "config/game_config_group.hpp"
#include "config/idiom_config.hpp"
#include "config/lang.hpp"
#include "content/content_check.hpp"
#include "engine/resources/json_record.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ResourceRoot root;
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string text(fuzz::AsText(data, size));

  using KorvexGames::BuildTools::Config::AppConfig;
  std::string error;
  if (auto app = AppConfig::Parse(text, "Configs/AppConfig", &error)) {
    for (const char* lang : {"cn", "en", ""}) app->GetLocalizedConfig(lang);
    app->GetFakeOrRealApplicationID();
  }

  // The game configuration group, read the way the configuration manager reads a file or a reply.
  using Group = KorvexGames::Config::GameConfigGroup<KorvexGames::Config::IdiomConfig>;
  if (auto json = engine::ParseJson(text, "GameConfig", error); json && json->is_object()) {
    Group group;
    engine::FromJson(*json, group, "GameConfig");
    if (!group.configs.empty()) {
      // The record a player is given: by the stored label, else by the draw over the label ratios.
      for (int r : {0, 1, 50, 99})
        fuzz::Require(group.GetConfigByLabel("", r) != nullptr, "a record for every draw");
      const std::string label = group.configs.back().getUserLabel();
      fuzz::Require(group.GetConfigByLabel(label, 0)->getUserLabel() == label, "the record of a label");
      KorvexGames::Config::IdiomConfig chosen = *group.GetConfigByLabel(label, 0);
      (void)chosen;
    }
  }

  std::vector<ContentViolation> violations;
  ContentCheck::CheckLang(text, "Lang/cn", violations);
  root.Write("Lang/cn.json", text);
  KorvexGames::i18n::Lang::LoadTable("cn", &error);
  return 0;
}
