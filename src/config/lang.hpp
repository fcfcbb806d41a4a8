#pragma once
// The translation service: the table "Lang/<language>" of the device language (AppConfig::lang), read on
// first use and kept for the run. translate(key) gives the table's text, or the key itself.
//
// A missing or unreadable table, or one with a key twice, is reported by CheckStartup() in one message
// naming the file (the program prints it and stops); Instance() then logs it once and translates nothing.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "config/localization_data.hpp"

namespace KorvexGames::i18n {

class Lang {
 public:
  static constexpr std::string_view kFolder = "Lang/";

  static Lang& Instance();
  static void ResetInstance();
  // Reads the table of the device language now; the message naming the file when it cannot be used.
  static std::optional<std::string> CheckStartup();
  // Reads a table for a language; nothing, with the reason in `error`, when it cannot be used.
  static std::optional<LocalizationData> LoadTable(const std::string& language, std::string* error);

  std::string translate(const std::string& key) const;

  std::map<std::string, std::string, std::less<>> localizedText;
  std::string language;
  std::string fontPath;

 private:
  void Init();
};

}  // namespace KorvexGames::i18n
