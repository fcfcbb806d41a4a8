/*
 * Turns the shipped JSON text into an AppConfig and answers language and id lookups on it.
 * Instance and CheckStartup both go through LoadShipped and Parse, but only Instance keeps the
 * result, in gInstance under gMutex. CheckStartup reads afresh and leaves that cache untouched.
 */
#include "config/app_config.hpp"

#include <memory>
#include <mutex>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/resources/resources.hpp"

namespace KorvexGames::BuildTools::Config {

namespace {

std::mutex gMutex;
std::unique_ptr<AppConfig> gInstance;

// The shipped document, or the message saying why there is none.
std::optional<AppConfig> LoadShipped(std::string* error) {
  auto text = engine::Resources::LoadText(AppConfig::kResourcePath);
  // An empty text counts as missing. Callers must pass a non-null error here, whereas Parse
  // accepts null.
  if (!text || text->empty()) {
    *error = "The app configuration \"" + std::string(AppConfig::kResourcePath) +
             "\" is missing from the resources (" + engine::Resources::Root().string() + ")";
    return std::nullopt;
  }
  return AppConfig::Parse(*text, AppConfig::kResourcePath, error);
}

}  // namespace

std::optional<AppConfig> AppConfig::Parse(std::string_view text, std::string_view source,
                                          std::string* error) {
  auto json = engine::ParseJson(text, source);
  std::string problem;
  AppConfig config;
  if (!json)
    problem = "is not valid JSON";
  else if (!json->is_object())
    problem = "is not a JSON object";
  else {
    engine::FromJson(*json, config, source);  // wrong-typed keys are reported and keep their defaults
    if (config.localizedConfigs.empty()) problem = "has no language section in \"localizedConfigs\"";
  }
  if (!problem.empty()) {
    if (error) *error = "The app configuration \"" + std::string(source) + "\" " + problem;
    return std::nullopt;
  }
  return config;
}

const AppConfig& AppConfig::Instance() {
  std::lock_guard guard(gMutex);
  if (!gInstance) {
    std::string error;
    auto loaded = LoadShipped(&error);
    if (!loaded) engine::Log::Error(error);
    // Defaults are cached too, so a failed load is not tried again until ResetInstance.
    gInstance = std::make_unique<AppConfig>(loaded ? std::move(*loaded) : AppConfig{});
  }
  return *gInstance;
}

// Destroys the cached object, so references obtained earlier from Instance dangle.
void AppConfig::ResetInstance() {
  std::lock_guard guard(gMutex);
  gInstance.reset();
}

std::optional<std::string> AppConfig::CheckStartup() {
  std::string error;
  if (LoadShipped(&error)) return std::nullopt;
  return error;
}

// The separator belongs to the prefix: "zh_TW" gives "cn", but "zha" gives "en". Matching is
// case-sensitive, so "ZH-CN" also gives "en".
std::string AppConfig::LangFor(std::string_view tag) {
  // "zh", "zh-CN", "zh-TW", "zh-Hans-CN", "zh-Hant-HK": every Chinese variant reads the Chinese table.
  if (tag == "zh" || tag.starts_with("zh-") || tag.starts_with("zh_")) return "cn";
  return "en";
}

std::string AppConfig::lang() const {
  return LangFor(engine::Platform::SystemLanguage());
}

// The pointer refers into localizedConfigs, so it lasts only while this object lives and that
// vector is unchanged. Asking for "cn" when the only section is "en" returns the "en" one.
const LocalizedConfig* AppConfig::GetLocalizedConfig(std::string_view langName) const {
  for (const auto& section : localizedConfigs)
    if (section.lang == langName) return &section;
  return localizedConfigs.empty() ? nullptr : &localizedConfigs.front();
}

std::string AppConfig::GetFakeOrRealApplicationID() const {
  return fakeApplicationID.empty() ? engine::Platform::PackageId() : fakeApplicationID;
}

}  // namespace KorvexGames::BuildTools::Config
