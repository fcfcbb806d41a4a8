/*
 * Loads a language's translation table into a single Lang object and answers lookups from it.
 * LoadTable reads and validates; CheckStartup uses it as a trial run that keeps only the message,
 * while Init reads the table again and moves its texts into localizedText. The mutex covers
 * creation and reset of the instance, not lookups through the returned reference.
 */
#include "config/lang.hpp"

#include <memory>
#include <mutex>
#include <set>

#include "config/app_config.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"

namespace KorvexGames::i18n {

namespace {
// Recursive, so code run by Init on the creating thread may call Instance() again without
// deadlocking.
std::recursive_mutex gMutex;
std::unique_ptr<Lang> gInstance;
}  // namespace

std::optional<LocalizationData> Lang::LoadTable(const std::string& language, std::string* error) {
  const std::string path = std::string(kFolder) + language;
  auto fail = [&](const std::string& why) -> std::optional<LocalizationData> {
    if (error) *error = "The translation table \"" + path + "\" " + why;
    return std::nullopt;
  };
  auto text = engine::Resources::LoadText(path);
  if (!text || text->empty())
    return fail("is missing from the resources (" + engine::Resources::Root().string() + ")");
  auto json = engine::ParseJson(*text, path);
  if (!json || !json->is_object()) return fail("is not a JSON object");
  LocalizationData data;
  engine::FromJson(*json, data, path);
  // Duplicates are rejected here because the emplace in Init would silently keep the first of two
  // equal keys.
  std::set<std::string, std::less<>> seen;
  for (const auto& item : data.items)
    if (!seen.insert(item.key).second) return fail("has the key \"" + item.key + "\" twice");
  return data;
}

Lang& Lang::Instance() {
  std::lock_guard guard(gMutex);
  if (!gInstance) {
    // Stored before Init runs, so a nested Instance() call gets this object, not yet filled,
    // instead of creating another.
    gInstance.reset(new Lang());
    gInstance->Init();
  }
  return *gInstance;
}

void Lang::ResetInstance() {
  std::lock_guard guard(gMutex);
  // References obtained from Instance() dangle after this; the next Instance() reads the table
  // afresh.
  gInstance.reset();
}

std::optional<std::string> Lang::CheckStartup() {
  std::string error;
  if (LoadTable(BuildTools::Config::AppConfig::Instance().lang(), &error)) return std::nullopt;
  return error;
}

void Lang::Init() {
  language = BuildTools::Config::AppConfig::Instance().lang();
  std::string error;
  auto table = LoadTable(language, &error);
  if (!table) {
    engine::Log::Error(error);
    return;
  }
  fontPath = table->fontPath;
  for (auto& item : table->items) localizedText.emplace(std::move(item.key), std::move(item.value));
}

std::string Lang::translate(const std::string& key) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? key : it->second;
}

}  // namespace KorvexGames::i18n
