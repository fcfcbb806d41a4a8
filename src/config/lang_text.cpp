/*
 * Translates the Text beside the component when it awakes, then applies font and layout for the
 * device language. The first label of a language other than "cn" has the Latin font registered and
 * its name recorded in the static defaultFont, which later labels reuse.
 */
#include "config/lang_text.hpp"

#include <nlohmann/json.hpp>

#include "config/lang.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/font_library.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/json_source.hpp"

namespace KorvexGames::i18n {

std::optional<std::string> LangText::defaultFont;

bool LangText::EnsureLatinFont() {
  auto& fonts = engine::FontLibrary::Instance();
  if (fonts.IsRegistered(kLatinFont)) return true;
  auto found = engine::FontLibrary::Discover("DejaVu Sans", "Book",
                                             {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  if (found && fonts.Register(kLatinFont, found->file, found->faceIndex)) return true;
  engine::Log::Warning("LangText: no Latin font (DejaVu Sans) found for \"new\"; labels keep the UI font");
  return false;
}

void LangText::Awake() {
  const Lang& lang = Lang::Instance();
  // defaultFont is shared by all labels, so Awake searches for the font once, even if that search
  // fails.
  if (!defaultFont && lang.language != "cn") {
    EnsureLatinFont();
    defaultFont = kLatinFont;  // an unknown name falls back to the UI font in the font library
  }
  auto* label = GetComponent<engine::Text>();
  if (!label) {
    engine::Log::Warning("LangText on '" + node()->name() + "' has no Text beside it");
    return;
  }
  // The text written in the template is the lookup key; without an entry it stays as it is.
  label->SetText(lang.translate(label->text()));
  if (defaultFont) label->SetFont(*defaultFont);
  for (const auto& config : langConfigs) {
    if (config.langName != lang.language) continue;
    // Set even when false, unlike fontSize and height, where 0 leaves the label alone.
    label->SetBestFit(config.bestFit);
    if (config.fontSize != 0) label->SetFontSize(static_cast<float>(config.fontSize));
    if (config.height != 0) node()->SetSize({node()->size().x, static_cast<float>(config.height)});
    break;
  }
}

}  // namespace KorvexGames::i18n
