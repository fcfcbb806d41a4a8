/*
 * Edits one line of UTF-8 text and draws its caret and the input method's composition. Typed,
 * pasted and assigned text passes through Append, which filters and counts it; Changed then
 * refreshes the display and may notify listeners. Lengths and caret positions count code points,
 * so ByteOffset converts them before text_ is cut or extended. A single global pointer marks the
 * focused field, and activating another one first ends the editing there. While focused, Update
 * advances the blink and watches for presses elsewhere, and LateUpdate places the caret.
 */
#include "engine/ui/input_field.hpp"

#include <utf8.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/image.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"

namespace engine {
namespace {

// The field being edited, or null. It isn't owned, so the destructor and OnDestroy clear it before
// it can dangle.
InputField* gFocused = nullptr;

constexpr std::string_view kEmailSpecials = "!#$%&'*+-/=?^_`{|}~";

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// length_ and caretPosition_ come along because editing relies on them agreeing with the text.
void InputField::OnCloned(const Component& source) {
  Selectable::OnCloned(source);
  const auto& other = static_cast<const InputField&>(source);
  length_ = other.length_;
  caret_ = other.caret_;
  compositionLine_ = other.compositionLine_;
  caretPosition_ = other.caretPosition_;
}

InputField::~InputField() {
  if (gFocused == this) gFocused = nullptr;
}

InputField* InputField::Focused() {
  return gFocused;
}

// Append passes as `text` what stands before the new character, so a minus is accepted where
// nothing precedes it, and a dot is refused straight after another dot.
bool InputField::IsValidCharacter(InputContentType type, std::string_view text, char32_t c) {
  if (c < 0x20 || c == 0x7F) return false;  // one line, no control characters
  switch (type) {
    case InputContentType::Standard:
      return true;
    case InputContentType::IntegerNumber:
      return IsDigit(c) || (c == '-' && text.empty());
    case InputContentType::PhoneNumber:
      return IsDigit(c);
    case InputContentType::Alphanumeric:
      return IsDigit(c) || IsAsciiLetter(c);
    case InputContentType::EmailAddress:
      if (IsDigit(c) || IsAsciiLetter(c)) return true;
      if (c == '@') return text.find('@') == std::string_view::npos;
      if (c == '.') return text.empty() || text.back() != '.';
      // The ASCII test must come first: cast to char, U+0121 would become 0x21 and pass as '!'.
      return c < 0x80 && kEmailSpecials.find(static_cast<char>(c)) != std::string_view::npos;
  }
  return false;
}

// Steps over one lead byte and its continuation bytes (10xxxxxx) per position: in "aéb" position 2
// gives byte 3. A position past the end gives the size.
size_t InputField::ByteOffset(std::string_view text, size_t position) {
  size_t offset = 0;
  while (offset < text.size() && position > 0) {
    ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
    --position;
  }
  return offset;
}

// Inserts at the caret and returns whether anything got in. Refused characters are skipped and the
// rest goes on, while reaching the limit ends the loop. Refreshing the display is left to the
// caller.
bool InputField::Append(std::string_view utf8, bool logInvalid) {
  bool added = false, invalid = false;
  const char* it = utf8.data();
  const char* end = utf8.data() + utf8.size();
  size_t at = ByteOffset(text_, caretPosition_);
  while (it != end) {
    const char* start = it;
    char32_t c = 0;
    try {
      c = static_cast<char32_t>(utf8::next(it, end));
    } catch (const utf8::exception&) {
      invalid = true;
      // Resumes one byte after the failed start, so a bad byte doesn't take the valid text behind
      // it along.
      it = start + 1;
      continue;
    }
    // A limit of 0 means none.
    if (characterLimit_ > 0 && length_ >= static_cast<size_t>(characterLimit_)) break;
    // Checked against what stands before the caret; an '@' once in the whole text.
    if (!IsValidCharacter(contentType_, std::string_view(text_).substr(0, at), c)) continue;
    if (c == '@' && contentType_ == InputContentType::EmailAddress && text_.find('@') != std::string::npos)
      continue;
    std::string encoded;
    utf8::append(static_cast<uint32_t>(c), std::back_inserter(encoded));
    text_.insert(at, encoded);
    at += encoded.size();
    ++length_;
    ++caretPosition_;
    added = true;
  }
  if (invalid && logInvalid)
    Log::Warningf("{}: skipped bytes that are not UTF-8 in the text given", PropertyReader::Where(*this));
  return added;
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
  std::string old = std::move(text_);
  text_.clear();
  length_ = 0;
  caretPosition_ = 0;
  Append(utf8, true);
  if (text_ != old) Changed(false);
}

// Append rebuilds the text from position 0 and leaves the caret behind the last character. Setting
// an equal text still moves the caret there, but listeners aren't called.
void InputField::SetText(std::string_view utf8) {
  std::string old = std::move(text_);
  text_.clear();
  length_ = 0;
  caretPosition_ = 0;
  Append(utf8, true);
  if (text_ != old) Changed(true);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // The copy is needed because SetText empties text_ before reading its argument. Running the text
  // through again trims it: "hello" with a limit of 3 becomes "hel".
  SetText(std::string(text_));
}

void InputField::SetContentType(InputContentType type) {
  contentType_ = type;
  // Filters the present text by the new rules: "a1b2" becomes "12" for an integer.
  SetText(std::string(text_));
}

bool InputField::InsertText(std::string_view utf8) {
  if (!IsInteractable()) return false;
  const bool composing = !composition_.empty();
  composition_.clear();  // the input method committed its choice
  compositionCursor_ = 0;
  if (!Append(utf8, true)) {
    // The composition was cleared above and must leave the display even though text_ is the same.
    if (composing) Changed(false);
    return false;
  }
  Changed(true);
  return true;
}

// Append would drop line breaks and tabs as control characters and join the words around them, so
// they become spaces first. Content types that refuse spaces still drop them.
bool InputField::Paste(std::string_view utf8) {
  std::string flat(utf8);
  for (char& c : flat)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return InsertText(flat);
}

bool InputField::Backspace() {
  if (!IsInteractable() || caretPosition_ == 0) return false;
  // The text is always valid UTF-8: a code point is its lead byte and the continuation bytes after it.
  const size_t from = ByteOffset(text_, caretPosition_ - 1), to = ByteOffset(text_, caretPosition_);
  text_.erase(from, to - from);
  --length_;
  --caretPosition_;
  Changed(true);
  return true;
}

// Removes the code point after the caret, so the caret keeps its position, unlike in Backspace.
bool InputField::Delete() {
  if (!IsInteractable() || caretPosition_ >= length_) return false;
  const size_t from = ByteOffset(text_, caretPosition_), to = ByteOffset(text_, caretPosition_ + 1);
  text_.erase(from, to - from);
  --length_;
  Changed(true);
  return true;
}

void InputField::SetCaretPosition(size_t position) {
  caretPosition_ = std::min(position, length_);
  blinkTime_ = 0;
}

void InputField::MoveCaret(int delta) {
  // Going back past the start stops at 0, where the unsigned sum would wrap. Otherwise wrapping is
  // what subtracts: 5 plus the converted -2 gives 3. SetCaretPosition limits the far end.
  if (delta < 0 && static_cast<size_t>(-delta) > caretPosition_)
    SetCaretPosition(0);
  else
    SetCaretPosition(caretPosition_ + static_cast<size_t>(static_cast<long>(delta)));
}

// Holds the input method's unfinished text apart from text_, so the limit, the content type and
// the listeners don't come into play until InsertText. A negative cursor means the end of the
// composition.
void InputField::SetComposition(std::string_view utf8, int cursor) {
  std::string text;
  size_t count = 0;
  const char* it = utf8.data();
  const char* end = utf8.data() + utf8.size();
  while (it != end) {  // keep the valid code points only
    const char* start = it;
    try {
      char32_t c = static_cast<char32_t>(utf8::next(it, end));
      if (c < 0x20 || c == 0x7F) continue;
      text.append(start, it);
      ++count;
    } catch (const utf8::exception&) {
      it = start + 1;
    }
  }
  if (!IsInteractable()) text.clear();
  composition_ = std::move(text);
  compositionCursor_ = cursor < 0 ? static_cast<int>(count) : std::min(cursor, static_cast<int>(count));
  Changed(false);
}

// With text "ab", the caret at 1 and composition "x", this gives "axb".
std::string InputField::displayText() const {
  if (composition_.empty()) return text_;
  const size_t at = ByteOffset(text_, caretPosition_);
  return text_.substr(0, at) + composition_ + text_.substr(at);
}

void InputField::Submit() {
  // Deactivating invokes onEndEdit itself; without focus it has to be invoked here.
  if (isFocused()) {
    DeactivateInputField();
  } else {
    std::string text = text_;
    onEndEdit.Invoke(text);
  }
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || gFocused == this) return;
  // The previous field's onEndEdit listeners run here, before this field takes the focus.
  if (gFocused) gFocused->DeactivateInputField();
  gFocused = this;
  blinkTime_ = 0;
  Engine* e = Engine::Current();
  // Remembers a press already under way, so Update doesn't take it for a new one.
  wasPointerDown_ = e && e->input().pointerDown();
  EnsureCaret();
  PlaceCaret();
}

void InputField::DeactivateInputField() {
  if (gFocused != this) return;
  // Cleared first, so the redraw and the listeners below find the field unfocused, and a nested
  // call returns at once.
  gFocused = nullptr;
  if (!composition_.empty()) SetComposition({});  // an unfinished composition is dropped
  if (Node* c = caret_.get()) c->SetActive(false);
  std::string text = text_;  // listeners may change the field
  onEndEdit.Invoke(text);
}

// Last step of an edit. The display is brought up to date before listeners run, and they are given
// a copy of the text in case one of them changes the field.
void InputField::Changed(bool notify) {
  blinkTime_ = 0;  // the caret shows while typing
  UpdateDisplay();
  if (notify) {
    std::string text = text_;
    onValueChanged.Invoke(text);
  }
}

Text* InputField::textComponent() {
  return textComponent_.ResolveComponent<Text>(node());
}

Node* InputField::placeholder() {
  return placeholder_.Resolve(node(), placeholder_.named());
}

// Shown for the first half of each period: a rate of 2 gives 0.5 seconds, visible until 0.25. A
// rate of 0 or less keeps the caret on.
bool InputField::caretVisible() const {
  if (!isFocused()) return false;
  if (caretBlinkRate <= 0) return true;
  float period = 1 / caretBlinkRate;
  return std::fmod(blinkTime_, period) < period * 0.5f;
}

void InputField::UpdateDisplay() {
  if (!node()) return;
  const bool empty = text_.empty() && composition_.empty();
  if (Text* t = textComponent()) t->SetText(displayText());
  if (Node* p = placeholder(); p && p->activeSelf() != empty) p->SetActive(empty);
}

void InputField::EnsureCaret() {
  // Once resolved, the caret is kept. Otherwise a "Caret" child already under the text is reused
  // before one is created.
  if (caret_.Resolve(node(), false)) return;
  Text* t = textComponent();
  if (!t) return;
  Node* c = t->node()->Find("Caret");
  if (!c) {
    c = t->node()->CreateChild("Caret");
    c->AddComponent<Image>()->SetRaycastTarget(false);
  }
  caret_.Set(node(), c);
}

// Gives the x of the gap before glyph `index` in the text node's space: gap 0 is the first glyph's
// left side, gap n the end of glyph n. Without glyphs, the alignment's column picks the left edge,
// middle or right edge of the rectangle.
float InputField::GapX(size_t index) {
  Text* t = textComponent();
  if (!t) return 0;
  const TextLayout& layout = t->layout();
  const auto& glyphs = layout.glyphs();
  Rect r = t->node()->rect();
  int column = static_cast<int>(t->alignment()) % 3;
  float x = column == 0 ? r.x : column == 1 ? r.x + r.width * 0.5f : r.x + r.width;
  if (glyphs.empty()) return x;
  if (index == 0) return glyphs.front().x;
  const LaidGlyph& g = glyphs[std::min(index, glyphs.size()) - 1];
  return g.x + g.advance;
}

void InputField::PlaceCaret() {
  Node* c = caret_.get();
  Text* t = textComponent();
  if (!c || !t) return;
  Node* tn = t->node();
  const TextLayout& layout = t->layout();
  Rect r = tn->rect();
  int row = static_cast<int>(t->alignment()) / 3;
  float height = std::round(t->fontSize() * 1.2f), bottom;
  if (!layout.lines().empty()) {
    const LaidLine& line = layout.lines().back();
    height = line.height;
    bottom = line.top - line.height;
  } else {
    // With no line laid out, the alignment alone places the caret: in a box 40 high, a 24 high
    // caret in the middle row starts 8 above the lower edge.
    bottom = row == 0 ? r.y + r.height - height : row == 1 ? r.y + (r.height - height) * 0.5f : r.y;
  }
  // The composition is drawn at the caret, so its own cursor is added: caret 3 and cursor 2 give
  // gap 5.
  const size_t index = caretPosition_ + static_cast<size_t>(composition_.empty() ? 0 : compositionCursor_);
  c->SetAnchors(tn->pivot(), tn->pivot());  // anchored position = the text node's local space
  c->SetPivot({0, 0});
  c->SetSizeDelta({caretWidth, height});
  c->SetAnchoredPosition({GapX(index), bottom});
  if (auto* img = c->GetComponent<Image>()) img->SetColor(caretColor.value_or(t->color()));

  // The composition's underline, from its first to its last character.
  Node* line = compositionLine_.get();
  // The underline node is looked up or made when a composition first appears, so a field without
  // one needs no extra node.
  if (!line && !composition_.empty()) {
    line = tn->Find("Composition");
    if (!line) {
      line = tn->CreateChild("Composition");
      line->AddComponent<Image>()->SetRaycastTarget(false);
    }
    compositionLine_.Set(node(), line);
  }
  if (!line) return;
  const bool show = !composition_.empty() && isFocused();
  if (line->activeSelf() != show) line->SetActive(show);
  if (!show) return;
  size_t count = 0;
  // Counting the bytes that aren't continuation bytes gives the code points.
  for (unsigned char ch : composition_) count += (ch & 0xC0) != 0x80;
  const float from = GapX(caretPosition_), to = GapX(caretPosition_ + count);
  line->SetAnchors(tn->pivot(), tn->pivot());
  line->SetPivot({0, 0});
  line->SetSizeDelta({std::max(0.f, to - from), std::max(2.f, std::round(t->fontSize() * 0.07f))});
  line->SetAnchoredPosition({from, bottom + std::round(height * 0.08f)});
  if (auto* img = line->GetComponent<Image>()) img->SetColor(caretColor.value_or(t->color()));
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  data.used = true;
  ActivateInputField();
}

void InputField::Awake() {
  Selectable::Awake();
  if (Text* t = textComponent()) t->SetRichText(false);  // typed '<' is text, not mark-up
  placeholder();
  UpdateDisplay();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateDisplay();
}

void InputField::OnDisable() {
  // Disabling a field during editing ends it properly, with onEndEdit invoked before the base
  // class is told.
  DeactivateInputField();
  if (Node* c = caret_.get()) c->SetActive(false);
  Selectable::OnDisable();
}

void InputField::OnDestroy() {
  // Drops the focus without invoking onEndEdit.
  if (gFocused == this) gFocused = nullptr;
}

void InputField::Update() {
  Selectable::Update();
  if (!isFocused()) return;
  // A field that stops being interactable during editing loses the focus on its next update.
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  blinkTime_ += Time::unscaledDeltaTime();
  // A press anywhere else ends the editing.
  if (Engine* e = Engine::Current()) {
    bool down = e->input().pointerDown();
    // Reacts to the moment the pointer goes down, so a press that began inside and was dragged out
    // doesn't end the editing.
    if (down && !wasPointerDown_ && !node()->ContainsWorldPoint(e->input().pointerPosition())) {
      wasPointerDown_ = down;
      DeactivateInputField();
      return;
    }
    wasPointerDown_ = down;
  }
}

void InputField::LateUpdate() {
  Node* c = caret_.get();
  if (!c) return;
  bool show = caretVisible();
  // PlaceCaret also moves and hides the underline, so it must run in the caret's dark half-period
  // too when there is a composition or an underline node.
  if (show || !composition_.empty() || compositionLine_.get()) PlaceCaret();
  if (c->activeSelf() != show) c->SetActive(show);
}

// Read after the limit and the content type, which it must fit.
void InputField::ReadText(InputField& self, const PropertyReader& in, std::string_view key) {
  std::string text;
  in.Read(key, text);
  self.SetTextWithoutNotify(text);
}

void InputField::ReadCaretColor(InputField& self, const PropertyReader& in, std::string_view key) {
  Color c = Color::White();
  in.Read(key, c);
  // Once set, this colour replaces the text's own, which PlaceCaret uses otherwise.
  self.caretColor = c;
}

void InputField::OnLoaded(const PropertyReader& in) {
  Selectable::OnLoaded(in);
  // The same floor as in SetCharacterLimit: a negative limit turns into 0.
  characterLimit_ = std::max(0, characterLimit_);
}

}  // namespace engine
