/*
 * Looks up one idiom by its position in the dictionary and spreads it over a fixed row of
 * character slots, with the meaning and source below. OnShow clears the previous idiom, fills the
 * character and syllable lists if the id is valid, and then writes every view, so a failed lookup
 * shows blanks and not the last idiom.
 */
#include "windows/explain_window.hpp"

#include <utf8.h>

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "util/text_format.hpp"
#include "puzzle/generator.hpp"
#include "windows/explain_char_item.hpp"

namespace {

// Splits by whole UTF-8 characters, since one Chinese character takes several bytes. At the first
// invalid sequence it stops and returns the characters read so far.
std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> out;
  auto it = text.begin();
  while (it != text.end()) {
    auto start = it;
    try {
      utf8::next(it, text.end());
    } catch (const utf8::exception&) {
      engine::Log::Warning("ExplainWindow: the idiom '" + text + "' is not valid UTF-8");
      break;
    }
    out.emplace_back(start, it);
  }
  return out;
}

// Split at single spaces, as the dictionary writes the syllables.
std::vector<std::string> Syllables(const std::string& pron) {
  std::vector<std::string> out;
  size_t from = 0;
  // For "yi xin" the space is at 2, giving "yi", then from is 3 and the rest, "xin", ends the
  // loop. The <= lets a trailing space yield one last empty syllable, and two spaces in a row also
  // give an empty one.
  while (from <= pron.size()) {
    const size_t space = pron.find(' ', from);
    out.push_back(pron.substr(from, space == std::string::npos ? std::string::npos : space - from));
    if (space == std::string::npos) break;
    from = space + 1;
  }
  return out;
}

}  // namespace

void ExplainWindow::Awake() {
  TitledWindow::Awake();
  closeBtn = closeButton;
  charsText.clear();
  for (int i = 0; i < kCharCount; ++i)
    charsText.push_back(
        engine::RequireChild<ExplainCharItem>(this, "WindowContent/Body/Chars/Char" + std::to_string(i)));
  Explain = engine::RequireChild<engine::Text>(this, "WindowContent/Body/Explain");
}

void ExplainWindow::OnInit() {
  TitledWindow::OnInit();  // closeBtn closes the window
}

std::string ExplainWindow::ExplainText(const TempIdiom& idiom) {
  return Format("成语解释：{0} \n 成语出处：{1}", idiom.expl, idiom.source);
}

void ExplainWindow::OnShow(const UIEventData& eventData) {
  data = dynamic_cast<const ExplainWindowData*>(&eventData);
  tempIdiom = {};
  chars.clear();
  prons.clear();
  const Generator* dictionary = Generator::Instance;
  // Without a record the id becomes -1, but the missing record is tested first and gets its own
  // message.
  const int id = data ? data->idiomId : -1;
  if (!data) {
    engine::Log::Error("ExplainWindow: shown without an ExplainWindowData");
  } else if (!dictionary || id < 0 || id >= static_cast<int>(dictionary->idioms.idioms.size())) {
    engine::Log::Error("ExplainWindow: no idiom " + std::to_string(id) + " in the dictionary");
  } else {
    tempIdiom = dictionary->idioms.idioms[static_cast<size_t>(id)];
    chars = CodePoints(tempIdiom.word);
    prons = Syllables(tempIdiom.pron);
  }
  // Slots beyond the end of either list get empty strings, so a three-character word blanks the
  // fourth slot. Characters past the last slot are not shown.
  for (size_t i = 0; i < charsText.size(); ++i)
    if (charsText[i])
      charsText[i]->Show(i < chars.size() ? chars[i] : std::string(),
                         i < prons.size() ? prons[i] : std::string());
  if (Explain) Explain->SetText(tempIdiom.word.empty() ? std::string() : ExplainText(tempIdiom));
}
