#pragma once
// A one-line text entry. A click focuses it (only one field is focused at a time: InputField::Focused());
// the window sends the focused field what the player types (its SDL_TEXTINPUT text to InsertText, the
// input method's SDL_TEXTEDITING text to SetComposition, Backspace/Delete, the arrow, Home and End keys,
// Ctrl+V to Paste, Enter to Submit). A press elsewhere, Submit, or disabling it ends the editing
// (onEndEdit).
//
// Typing goes in at the caret, which the arrow keys move. While an input method composes (拼音 typed,
// the characters not chosen yet), the composition is shown at the caret, underlined, and is not part
// of the text; the chosen characters arrive through InsertText, which ends the composition.
//
// Characters are code points: the limit counts them, Backspace removes one (a whole 汉 character, not a
// byte). Each character typed or set is checked against the content type; what does not fit is dropped:
//   Standard        anything but control characters (tabs, line breaks ...)
//   IntegerNumber   digits, and '-' as the first character
//   Alphanumeric    ASCII letters and digits
//   EmailAddress    ASCII letters, digits, one '@', the characters !#$%&'*+-/=?^_`{|}~ and '.' (never two
//                   in a row)
//   PhoneNumber     digits
// The text child shows the text (its mark-up is switched off); the placeholder child shows while the text
// is empty. A caret (a thin Image made as the text child's "Caret" child) blinks after the last character
// while the field is focused.
//
//   field->onEndEdit.AddListener([](const std::string& name) { Player::SetName(name); });
//
// Template keys: Selectable's (see selectable.hpp), and
//   "text":           the starting text (checked like typed text)
//   "characterLimit": code points, 0 = no limit (default 0)
//   "contentType":    "Standard" | "IntegerNumber" | "Alphanumeric" | "EmailAddress" | "PhoneNumber"
//   "textComponent":  path of the Text showing the text (default "Text"; required)
//   "placeholder":    path of the placeholder node (default "Placeholder"; a missing default is no error)
//   "caretBlinkRate": blinks per second (default 0.85; 0 = always on)
//   "caretWidth":     canvas units (default 4)
//   "caretColor":     "#RRGGBB[AA]" (default: the text's colour)
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Text;

enum class InputContentType { Standard, IntegerNumber, Alphanumeric, EmailAddress, PhoneNumber };

class InputField : public ComponentT<InputField, Selectable> {
 public:
  InputField() = default;

  static constexpr Named<InputContentType> kContentTypes[] = {
      {"Standard", InputContentType::Standard},
      {"IntegerNumber", InputContentType::IntegerNumber},
      {"Alphanumeric", InputContentType::Alphanumeric},
      {"EmailAddress", InputContentType::EmailAddress},
      {"PhoneNumber", InputContentType::PhoneNumber}};
  static constexpr auto Properties() {
    return std::tuple_cat(Selectable::Properties(),
                          std::tuple{Property("characterLimit", &InputField::characterLimit_),
                                     Property("contentType", &InputField::contentType_, kContentTypes),
                                     Property("text", &InputField::text_, ReadText),
                                     Property("textComponent", &InputField::textComponent_),
                                     Property("placeholder", &InputField::placeholder_),
                                     Property("caretBlinkRate", &InputField::caretBlinkRate),
                                     Property("caretWidth", &InputField::caretWidth),
                                     Property("caretColor", &InputField::caretColor, ReadCaretColor)});
  }
  ~InputField() override;

  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  // UTF-8.
  const std::string& text() const { return text_; }
  // Sets the text (checked against the content type and the limit) and tells onValueChanged if it changed.
  void SetText(std::string_view utf8);
  void SetTextWithoutNotify(std::string_view utf8);
  size_t length() const { return length_; }  // code points

  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  InputContentType contentType() const { return contentType_; }
  void SetContentType(InputContentType type);

  // Typing, from the window (or a test). InsertText puts what fits in at the caret; invalid UTF-8 is
  // logged and its bytes skipped. Each returns whether the text changed.
  bool InsertText(std::string_view utf8);
  bool Backspace();
  bool Delete();  // the character after the caret
  // The clipboard's text: line breaks and tabs become spaces, then it goes in like typing.
  bool Paste(std::string_view utf8);

  // The caret, in code points from the start (0 .. length()).
  size_t caretPosition() const { return caretPosition_; }
  void SetCaretPosition(size_t position);
  void MoveCaret(int delta);

  // The input method's text being composed (empty: none) and its cursor in code points.
  void SetComposition(std::string_view utf8, int cursor = -1);
  const std::string& composition() const { return composition_; }
  // What the text component shows: the text with the composition at the caret.
  std::string displayText() const;
  // The underline under the composition (made on first use); active only while composing.
  Node* compositionLine() const { return compositionLine_.get(); }
  // Ends the editing: onEndEdit with the text.
  void Submit();

  // Focus.
  static InputField* Focused();
  bool isFocused() const { return Focused() == this; }
  void ActivateInputField();
  void DeactivateInputField();

  // Whether `c` may join `text` as its next character under a content type.
  static bool IsValidCharacter(InputContentType type, std::string_view text, char32_t c);

  Text* textComponent();
  Node* placeholder();
  // The caret's node (made on first focus); visible only in the "on" half of a blink while focused.
  Node* caret() const { return caret_.get(); }
  bool caretVisible() const;
  float caretBlinkRate = 0.85f;
  float caretWidth = 4;
  std::optional<Color> caretColor;

  unsigned PointerHandlers() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerClick(PointerEventData& data) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 protected:
  void OnLoaded(const PropertyReader& in) override;
  // The text's length and the caret made for it go with the text.
  void OnCloned(const Component& source) override;

 private:
  // Inserts what fits of `utf8` at the caret; true if anything was added.
  bool Append(std::string_view utf8, bool logInvalid);
  static void ReadText(InputField& self, const PropertyReader& in, std::string_view key);
  static void ReadCaretColor(InputField& self, const PropertyReader& in, std::string_view key);
  // Byte offset of a code-point position in `text`.
  static size_t ByteOffset(std::string_view text, size_t position);
  // The x of the gap before code point `index` of the shown text, in the text node's space.
  float GapX(size_t index);
  void Changed(bool notify);
  void UpdateDisplay();
  void EnsureCaret();
  void PlaceCaret();

  std::string text_;
  size_t length_ = 0;
  int characterLimit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  NodeRef textComponent_{"Text"};
  NodeRef placeholder_{"Placeholder"};
  NodeRef caret_;
  NodeRef compositionLine_;
  size_t caretPosition_ = 0;
  std::string composition_;
  int compositionCursor_ = 0;
  float blinkTime_ = 0;
  bool wasPointerDown_ = false;
};

}  // namespace engine
