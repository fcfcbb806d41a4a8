#pragma once
// The explanation window of one idiom: its four characters, each with its pinyin syllable, then what it
// means and where it comes from. Opened with the ExplainWindowData of an explanation item; the idiom is
// entry idiomId of the dictionary (Generator::Instance->idioms). A titled frame (TitledWindow) whose close
// button is closeBtn. Its nodes, found in Awake below WindowContent/Body:
//   "Chars/Char0" … "Chars/Char3"  ExplainCharItem  (charsText)
//   "Explain"                      Text
// An id outside the dictionary (or no dictionary) is logged and leaves the views empty.
#include <string>
#include <vector>

#include "puzzle/temp_idiom.hpp"
#include "windows/explain_window_data.hpp"
#include "windows/titled_window.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine
class ExplainCharItem;

class ExplainWindow : public engine::ComponentT<ExplainWindow, TitledWindow> {
 public:
  static constexpr int kCharCount = 4;

  ExplainWindow() = default;

  void Awake() override;
  void OnInit() override;
  using TitledWindow::OnShow;
  void OnShow(const UIEventData& data) override;

  // "成语解释：{expl} \n 成语出处：{source}".
  static std::string ExplainText(const TempIdiom& idiom);

  engine::Button* closeBtn = nullptr;
  std::vector<ExplainCharItem*> charsText;
  engine::Text* Explain = nullptr;
  const ExplainWindowData* data = nullptr;
  TempIdiom tempIdiom;
  std::vector<std::string> chars;
  std::vector<std::string> prons;
};
