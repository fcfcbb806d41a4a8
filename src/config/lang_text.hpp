#pragma once
// Put beside a Text in a template: when the label is created it shows Lang::translate of its text and
// takes the first override of "langConfigs" whose langName is the device language. For every language
// but "cn" labels switch to the font "new" (a Latin font: DejaVu Sans from Debian's fonts-dejavu-core,
// found at run time through fontconfig; if it is not installed the engine's "sans" serves).
//
//   {"type": "Text", "text": "开始游戏"},
//   {"type": "KorvexGames.i18n.LangText", "langConfigs": [{"langName": "en", "bestFit": true, "fontSize":
//   40}]}
#include <optional>
#include <string>
#include <vector>

#include "config/lang_text_config.hpp"
#include "engine/core/component.hpp"

namespace KorvexGames::i18n {

class LangText : public engine::ComponentT<LangText> {
 public:
  static constexpr const char* kLatinFont = "new";

  static constexpr auto Properties() {
    return std::tuple{engine::Property("langConfigs", &LangText::langConfigs)};
  }
  void Awake() override;

  // Makes the font "new" known to the font library (once); false when no Latin font could be found.
  static bool EnsureLatinFont();

  std::vector<LangTextConfig> langConfigs;
  // The font every label of a non-Chinese language uses; none until the first such label.
  static std::optional<std::string> defaultFont;
};

}  // namespace KorvexGames::i18n
