#include "engine/ui/input_field.hpp"

#include <string>
#include <vector>

#include "engine/render/text.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::AddImage;
using ui_test::AddRect;
using ui_test::AddStretched;

namespace {

class InputFieldTest : public ui_test::UiFixture {
 protected:
  InputFieldTest() {
    Node* n = AddRect(canvas, "Name", {140, 1000, 800, 120});
    AddImage(n, Color::Hex("#F4E9D3"));
    auto* text = AddStretched(n, "Text")->AddComponent<Text>();
    text->SetFontSize(48);
    text->SetAlignment(TextAnchor::MiddleLeft);
    text->SetColor(Color::Hex("#2B1B17"));
    auto* hint = AddStretched(n, "Placeholder")->AddComponent<Text>();
    hint->SetText("输入昵称");
    field = n->AddComponent<InputField>();
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    AddImage(AddRect(canvas, "Elsewhere", {140, 200, 200, 200}));
    Frame();
  }
  InputField* field;
  std::vector<std::string> changes, ends;
};

TEST(InputFieldValidation, EachContentTypeKeepsOnlyItsCharacters) {
  struct Case {
    InputContentType type;
    const char* typed;
    const char* kept;
  } cases[] = {
      {InputContentType::Standard, "画龙 点睛!\t\n", "画龙 点睛!"},
      {InputContentType::IntegerNumber, "-12-3a4.5", "-12345"},
      {InputContentType::IntegerNumber, "7-", "7"},
      {InputContentType::PhoneNumber, "+86 138-0013-8000", "8613800138000"},
      {InputContentType::PhoneNumber, "１３８", ""},  // full-width digits are not ASCII digits
      {InputContentType::Alphanumeric, "abc_DEF 123!汉", "abcDEF123"},
      {InputContentType::EmailAddress, "li.ming@@mail..cn", "li.ming@mail.cn"},
      {InputContentType::EmailAddress, "a+b_c@x-y.cn <>", "a+b_c@x-y.cn"},
  };
  Engine world;
  for (const Case& c : cases) {
    Node* n = world.sceneRoot()->CreateChild("Field");
    n->CreateChild("Text")->AddComponent<Text>();
    auto* f = n->AddComponent<InputField>();
    f->SetContentType(c.type);
    f->SetText(c.typed);
    EXPECT_EQ(f->text(), c.kept) << "typed " << c.typed;
    n->Destroy();
  }
}

TEST_F(InputFieldTest, TypingCountsCodePointsNotBytes) {
  field->SetCharacterLimit(4);
  EXPECT_TRUE(field->InsertText("画龙"));
  EXPECT_TRUE(field->InsertText("点睛之笔"));  // only what fits
  EXPECT_EQ(field->text(), "画龙点睛");
  EXPECT_EQ(field->length(), 4u);
  EXPECT_FALSE(field->InsertText("笔"));
  EXPECT_TRUE(field->Backspace());
  EXPECT_EQ(field->text(), "画龙点");
  EXPECT_TRUE(field->InsertText("a"));
  EXPECT_TRUE(field->Backspace());
  EXPECT_TRUE(field->Backspace());
  EXPECT_EQ(field->text(), "画龙");
  EXPECT_EQ(changes, (std::vector<std::string>{"画龙", "画龙点睛", "画龙点", "画龙点a", "画龙点", "画龙"}));
  field->Backspace();
  field->Backspace();
  EXPECT_FALSE(field->Backspace());
  EXPECT_EQ(field->length(), 0u);

  // Broken UTF-8 is skipped (and logged), the good characters around it stay.
  Log::ClearHistory();
  EXPECT_TRUE(
      field->InsertText("龙\xE9\xBE"
                        "A\xFF"
                        "B"));
  EXPECT_EQ(field->text(), "龙AB");
  EXPECT_TRUE(Log::HistoryContains("not UTF-8"));

  // A limit set later cuts the text.
  field->SetText("一二三四");
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "一二");
}

TEST_F(InputFieldTest, AClickFocusesItAndSubmitOrAPressElsewhereEndsTheEditing) {
  EXPECT_EQ(InputField::Focused(), nullptr);
  ASSERT_TRUE(world.Tap("Name"));
  Frame();
  EXPECT_EQ(InputField::Focused(), field);
  // What the window does with SDL_TEXTINPUT and the keys.
  InputField::Focused()->InsertText("李");
  InputField::Focused()->InsertText("明");
  InputField::Focused()->Submit();
  EXPECT_EQ(InputField::Focused(), nullptr);
  EXPECT_EQ(ends, std::vector<std::string>{"李明"});

  world.Tap("Name");
  Frame();
  EXPECT_TRUE(field->isFocused());
  Post(PointerEventType::Down, {240, 300});  // on "Elsewhere"
  Frame();
  Release({240, 300});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 2u);

  // A non-interactable field takes no focus and no typing.
  field->SetInteractable(false);
  world.Tap("Name");
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(field->InsertText("x"));
}

TEST_F(InputFieldTest, ThePlaceholderShowsWhileEmptyAndTheCaretBlinksAfterTheText) {
  Node* placeholder = field->node()->Find("Placeholder");
  EXPECT_TRUE(placeholder->activeSelf());
  field->SetText("画龙");
  EXPECT_FALSE(placeholder->activeSelf());
  EXPECT_EQ(field->textComponent()->text(), "画龙");
  field->SetText("");
  EXPECT_TRUE(placeholder->activeSelf());

  field->ActivateInputField();
  field->caretBlinkRate = 1;  // on for half a second, off for half
  Frame(0.1f);
  Node* caret = field->caret();
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->activeSelf());
  float emptyX = ui_test::WorldRect(caret).x;
  EXPECT_NEAR(emptyX, 140, 1);  // the left edge of a left-aligned text
  Frame(0.5f);
  EXPECT_FALSE(caret->activeSelf());
  Frame(0.5f);
  EXPECT_TRUE(caret->activeSelf());

  // After two 48-pixel ideographs.
  field->InsertText("画龙");
  Frame(0.01f);
  EXPECT_TRUE(caret->activeSelf());  // typing shows it at once
  float x = ui_test::WorldRect(caret).x;
  EXPECT_NEAR(x - emptyX, 96, 6);
  Rect r = ui_test::WorldRect(caret);
  EXPECT_GT(r.height, 40);
  EXPECT_GT(r.y, 1000);
  EXPECT_LT(r.y + r.height, 1120);

  field->DeactivateInputField();
  Frame();
  EXPECT_FALSE(caret->activeSelf());
}

}  // namespace

TEST_F(InputFieldTest, TypingGoesInAtTheCaretAndPasteFlattensLines) {
  field->SetCharacterLimit(6);
  field->InsertText("画点睛");
  EXPECT_EQ(field->caretPosition(), 3u);
  field->MoveCaret(-2);
  EXPECT_TRUE(field->InsertText("龙"));
  EXPECT_EQ(field->text(), "画龙点睛");
  EXPECT_EQ(field->caretPosition(), 2u);
  EXPECT_TRUE(field->Backspace());  // the character before the caret
  EXPECT_EQ(field->text(), "画点睛");
  EXPECT_TRUE(field->Delete());  // the one after it
  EXPECT_EQ(field->text(), "画睛");
  field->MoveCaret(-10);
  EXPECT_FALSE(field->Backspace());
  field->MoveCaret(10);
  EXPECT_EQ(field->caretPosition(), 2u);
  EXPECT_FALSE(field->Delete());
  // A pasted text loses its line breaks and stops at the limit.
  EXPECT_TRUE(field->Paste("a\nb\tcdef"));
  EXPECT_EQ(field->text(), "画睛a b ");
  // An '@' is kept once even when the caret is before the first one.
  field->SetContentType(InputContentType::EmailAddress);
  field->SetCharacterLimit(0);
  field->SetText("li@x.cn");
  field->SetCaretPosition(0);
  field->InsertText("@w");
  EXPECT_EQ(field->text(), "wli@x.cn");
}

TEST_F(InputFieldTest, TheCompositionShowsUnderlinedAtTheCaretUntilItIsCommitted) {
  ASSERT_TRUE(world.Tap("Name"));
  Frame();
  field->InsertText("李");
  field->SetComposition("xiao'ming");
  Frame();
  Text* shown = field->textComponent();
  EXPECT_EQ(field->text(), "李");  // the composition is not text yet
  EXPECT_EQ(shown->text(), "李xiao'ming");
  EXPECT_FALSE(field->placeholder()->activeSelf());
  ASSERT_NE(field->compositionLine(), nullptr);
  EXPECT_TRUE(field->compositionLine()->activeSelf());
  EXPECT_GT(field->compositionLine()->sizeDelta().x, 100.f);  // under the nine letters, not the 李
  EXPECT_GT(field->compositionLine()->anchoredPosition().x, field->caret()->anchoredPosition().x - 400.f);
  EXPECT_TRUE(changes == std::vector<std::string>{"李"});  // composing changes no value

  // The input method commits its choice: the text grows, the composition and its line go.
  field->InsertText("晓明");
  Frame();
  EXPECT_EQ(field->text(), "李晓明");
  EXPECT_EQ(shown->text(), "李晓明");
  EXPECT_TRUE(field->composition().empty());
  EXPECT_FALSE(field->compositionLine()->activeSelf());

  // Ending the editing drops an unfinished composition.
  field->SetComposition("zhang");
  field->DeactivateInputField();
  EXPECT_EQ(shown->text(), "李晓明");
  EXPECT_EQ(ends.back(), "李晓明");
  // Composing into a field with only a placeholder hides the placeholder too.
  field->SetText("");
  field->SetComposition("wang");
  EXPECT_FALSE(field->placeholder()->activeSelf());
  field->SetComposition("");
  EXPECT_TRUE(field->placeholder()->activeSelf());
}
