// The buy-lives and buy-hint windows, the explanation window opened from an explanation item, and the
// settings panel, from their shipped templates over the real player state.
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "puzzle/generator.hpp"
#include "shop_fixture.hpp"
#include "util/text_format.hpp"
#include "windows/background_music.hpp"
#include "windows/buy_lives_window.hpp"
#include "windows/buy_props_window.hpp"
#include "windows/explain_char_item.hpp"
#include "windows/explain_item.hpp"
#include "windows/explain_window.hpp"
#include "windows/setting_popup.hpp"
#include "windows/sound_manager.hpp"

namespace ui_test {
namespace {

// Tap paths in these tests are written relative to this node, starting with the window's own name.
constexpr const char* kWindowPath = "Canvas/Windows/";

// Drives the windows as a player would: show one, tap a path inside it, then read the store, the
// recorded `calls` and whether the window is still open. The player components must exist and have
// run a frame before a window is shown, since the windows work on their state.
class ShopWindows : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    StartPlayer();
    Frame();
  }
  template <class W>
  W* Show(WindowType type, const UIEventData* data = nullptr) {
    // Waits out the opening before the window is handed back. The result is null when the type has
    // no window or its class is not W, so callers assert on it before use.
    manager->ShowWindow(type, data);
    Run(0.6f);
    return dynamic_cast<W*>(manager->GetWindow(type));
  }
  bool Open(WindowType type) {
    // False both for a window that was never created and for one that is hidden; a closed window
    // stays known to the manager.
    WindowBase* w = manager->GetWindow(type);
    return w && w->node()->activeSelf();
  }
  void Tap(const std::string& path) {
    // A failed ASSERT leaves only this helper, not the calling test, so the checks after it still
    // run. The 0.3 s wait is longer than the 0.2 s closing time, so Open() then gives the final
    // state.
    ASSERT_TRUE(world->Tap(kWindowPath + path)) << path;
    Run(0.3f);
  }
};

TEST_F(ShopWindows, TheCountdownReadsMinutesAndSecondsInRedAndTheFullStateWhenDone) {
  // CountdownText needs no window, so its format is checked directly: minutes and seconds are both
  // padded to two digits, and 65 s becomes 01 and 05.
  EXPECT_EQ(BuyLivesWindow::CountdownText(std::chrono::seconds(65)),
            "还需要<color=#DA2A01>01分05</color>秒自动增加一点体力");
  EXPECT_EQ(BuyLivesWindow::CountdownText(std::chrono::seconds(0)),
            "还需要<color=#DA2A01>00分00</color>秒自动增加一点体力");
  EXPECT_EQ(BuyLivesWindow::CountdownText(std::chrono::minutes(29) + std::chrono::seconds(59)),
            "还需要<color=#DA2A01>29分59</color>秒自动增加一点体力");

  // One life short, the next one due in 1 minute 5 seconds.
  GameplayConstants::timeToNextLife = 65;
  lives->RemoveLife();
  auto* window = Show<BuyLivesWindow>(WindowType::BuyLivesWindow);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Lives->text(),
            Format("{0}/{1}", GameplayConstants::MaxLives - 1, GameplayConstants::MaxLives));
  EXPECT_EQ(window->Recoverprogress->text(), "还需要<color=#DA2A01>01分05</color>秒自动增加一点体力")
      << "the countdown ticks whole seconds";
  // About 30.6 s have passed since the life was lost, leaving some 34 s. The search below includes
  // the closing bracket of the colour tag, which pins the match to the start of the time: no
  // minutes and thirty-odd seconds.
  Run(30.f);
  EXPECT_EQ(window->Recoverprogress->text(), BuyLivesWindow::CountdownText(lives->timeSpan));
  EXPECT_NE(window->Recoverprogress->text().find(">00分3"), std::string::npos)
      << window->Recoverprogress->text();
  // The total is now 66.6 s, past the 65 s wait, so the missing life has come back and the
  // countdown gives way to the full text.
  Run(36.f);
  EXPECT_EQ(window->Recoverprogress->text(), "<size=50>体力已满</size>");
  EXPECT_EQ(window->Lives->text(), Format("{0}/{0}", GameplayConstants::MaxLives));
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

// The same button is tapped in three states: at the cap, short of lives with no video ready, and
// short with one ready. `calls` is cleared between them so that each comparison sees only its own
// tap.
TEST_F(ShopWindows, TheLivesVideoIsRefusedAtTheCapGrantsNothingWithoutAVideoAndRefillsWithOne) {
  auto* window = Show<BuyLivesWindow>(WindowType::BuyLivesWindow);
  ASSERT_TRUE(window);
  Tap("BuyLivesWindow/WindowContent/Body/ADRecover");
  EXPECT_EQ(calls, (std::vector<std::string>{"tips 体力已满"})) << "full: no video asked for";

  lives->RemoveLife();
  lives->RemoveLife();
  calls.clear();
  Tap("BuyLivesWindow/WindowContent/Body/ADRecover");
  // The video is asked for first and the toast follows its failure; the stored lives do not
  // change.
  EXPECT_EQ(calls, (std::vector<std::string>{"video BuyLive", "tips 视频还没准备好，请稍后再试"}));
  EXPECT_EQ(store.GetInt("num_lives"), GameplayConstants::MaxLives - 2);
  EXPECT_TRUE(Open(WindowType::BuyLivesWindow)) << "the window stays open";

  VideosAreReady();
  calls.clear();
  Tap("BuyLivesWindow/WindowContent/Body/ADRecover");
  EXPECT_EQ(calls, (std::vector<std::string>{"video BuyLive"}));
  // Two lives were missing and one video brings back both: the reward fills up to the cap instead
  // of adding a single life.
  EXPECT_EQ(store.GetInt("num_lives"), GameplayConstants::MaxLives);
  EXPECT_FALSE(Open(WindowType::BuyLivesWindow));
}

// Both ways of buying a hint start here from two hints, so a successful purchase must read 3. The
// booster notice is held by the recorder and appears in `calls` with the new hint count.
class HintShop : public ShopWindows {
 protected:
  void SetUp() override {
    ShopWindows::SetUp();
    sounds = SoundManager::Instance;  // the run's, on the persistent root
    recorder.held.insert("booster");
    store.SetInt(GameplayConstants::TipsKey, 2);
    Frame();
  }
  SoundManager* sounds = nullptr;
};

TEST_F(HintShop, ExactlyTheCostInIngotsBuysAHintAndLeavesNone) {
  // The balances in these tests, 300 and 299, sit on either side of this price; if it changes,
  // they have to change with it.
  ASSERT_EQ(GameplayConstants::TipsPropsCost, 300);
  store.SetInt("num_coins", 300);
  ASSERT_TRUE(Show<BuyPropsWindow>(WindowType::BuyPropsWindow));
  Tap("BuyPropsWindow/WindowContent/Body/goldBuyBtn");
  EXPECT_EQ(store.GetInt("num_coins"), 0);
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"booster 3"}));
  // Counted 0.3 s after the tap, so the clip must still be sounding by then.
  EXPECT_EQ(null->voiceCount(), 1u) << "ReceiveGold rings";
  EXPECT_FALSE(Open(WindowType::BuyPropsWindow));
}

TEST_F(HintShop, TooFewIngotsSpendNothingAndStillClose) {
  // One ingot short of the price. The refusal closes the window too, unlike a missing video, which
  // leaves it open for another try.
  store.SetInt("num_coins", 299);
  ASSERT_TRUE(Show<BuyPropsWindow>(WindowType::BuyPropsWindow));
  Tap("BuyPropsWindow/WindowContent/Body/goldBuyBtn");
  EXPECT_EQ(calls, (std::vector<std::string>{"tips 元宝不足"}));
  EXPECT_EQ(store.GetInt("num_coins"), 299);
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 2);
  EXPECT_EQ(null->voiceCount(), 0u);
  EXPECT_FALSE(Open(WindowType::BuyPropsWindow));
}

TEST_F(HintShop, AHintForAVideoOnlyWhenOneWasShown) {
  ASSERT_TRUE(Show<BuyPropsWindow>(WindowType::BuyPropsWindow));
  Tap("BuyPropsWindow/WindowContent/Body/adBuyBtn");
  // No booster entry follows the request, so a video that was not shown grants nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"video BuyPopButton", "tips 视频还没准备好，请稍后再试"}));
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 2);
  EXPECT_TRUE(Open(WindowType::BuyPropsWindow));

  VideosAreReady();
  calls.clear();
  Tap("BuyPropsWindow/WindowContent/Body/adBuyBtn");
  EXPECT_EQ(calls, (std::vector<std::string>{"video BuyPopButton", "booster 3"}));
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 3);
  EXPECT_FALSE(Open(WindowType::BuyPropsWindow));
  // The close button closes without buying.
  ASSERT_TRUE(Show<BuyPropsWindow>(WindowType::BuyPropsWindow));
  Tap("BuyPropsWindow/WindowContent/CloseButton");
  EXPECT_FALSE(Open(WindowType::BuyPropsWindow));
  // Still 3 from the video purchase above.
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 3);
}

// Replaces the generator's dictionary with two known idioms. Ids are positions in this list, so 0
// and 1 are valid and 7 in the test below is not.
class Explanations : public ShopWindows {
 protected:
  void SetUp() override {
    ShopWindows::SetUp();
    auto node = std::make_unique<engine::Node>("Generator");
    generator = node->AddComponent<Generator>();
    world->sceneRoot()->AddChild(std::move(node));
    generator->idioms.idioms = {
        {"yī mǎ dāng xiān", "一马当先", "《宋史·岳飞传》", "作战时策马冲在最前面。形容领先，带头。"},
        {"huà lóng diǎn jīng", "画龙点睛", "唐·张彦远《历代名画记》",
         "比喻写文章或讲话时，在关键处用几句话点明实质，使内容更加生动有力。"}};
  }
  Generator* generator = nullptr;
};

TEST_F(Explanations, AnItemOpensTheWindowWithEachCharacterAndItsSyllableAndTheExplanation) {
  // The item is built by hand: an image and a button to receive the tap, and a child for the word.
  // All of it is in place before ExplainItem is added and the first frame runs.
  engine::Node* item = canvas->CreateChild("Item");
  item->SetSizeDelta({300, 120});
  item->AddComponent<engine::Image>();
  item->AddComponent<engine::Button>();
  item->CreateChild("Word")->AddComponent<engine::Text>();
  auto* explainItem = item->AddComponent<ExplainItem>();
  Frame();
  // Show stores the id as well as the word; the later tap has nothing else to tell the window
  // which idiom to explain.
  explainItem->Show(1, "画龙点睛");
  EXPECT_EQ(explainItem->Word->text(), "画龙点睛");
  ASSERT_TRUE(world->Tap("Canvas/Item"));
  Run(0.6f);

  auto* window = dynamic_cast<ExplainWindow*>(manager->GetWindow(WindowType::ExplainWindow));
  ASSERT_TRUE(window);
  EXPECT_TRUE(Open(WindowType::ExplainWindow));
  // The addresses are compared, not the contents: the window points into the item, so the item
  // must stay alive while the window may read its record.
  EXPECT_EQ(window->data, &explainItem->explainWindowData) << "the item's own record";
  EXPECT_EQ(window->chars, (std::vector<std::string>{"画", "龙", "点", "睛"}));
  // The pronunciation is cut at its spaces and the word by character, so entry i of one list
  // belongs to entry i of the other: 龙 at 1 goes with lóng at 1.
  EXPECT_EQ(window->prons, (std::vector<std::string>{"huà", "lóng", "diǎn", "jīng"}));
  ASSERT_EQ(window->charsText.size(), 4u);
  EXPECT_EQ(window->charsText[1]->Char->text(), "龙");
  EXPECT_EQ(window->charsText[3]->Pron->text(), "jīng");
  EXPECT_EQ(window->Explain->text(),
            "成语解释：比喻写文章或讲话时，在关键处用几句话点明实质，使内容更加生动有力。 \n "
            "成语出处：唐·张彦远《历代名画记》");

  // Another idiom replaces every view; an id outside the dictionary empties them and says so.
  ExplainWindowData other;
  other.idiomId = 0;
  // The window is already open, and no frame runs before the checks, so showing it again must
  // refill the views at once.
  manager->ShowWindow(WindowType::ExplainWindow, &other);
  EXPECT_EQ(window->charsText[0]->Char->text(), "一");
  EXPECT_EQ(window->charsText[2]->Pron->text(), "dāng");
  other.idiomId = 7;
  // The same record is passed with a new id. The window has to read it again on each show; an
  // unchanged pointer does not mean unchanged data.
  manager->ShowWindow(WindowType::ExplainWindow, &other);
  EXPECT_TRUE(engine::Log::HistoryContains("ExplainWindow: no idiom 7 in the dictionary"));
  // The view itself remains and only its text is emptied, so nothing of the previous idiom stays
  // on screen.
  EXPECT_EQ(window->charsText[0]->Char->text(), "");
  EXPECT_EQ(window->Explain->text(), "");
  Tap("ExplainWindow/WindowContent/CloseButton");
  EXPECT_FALSE(Open(WindowType::ExplainWindow));
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

class Settings : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    StartPlayer();  // seeds "sound_enabled" and "music_enabled"
    // Added after the player's start so that the panel finds both switches already stored.
    popup = Add("UI/Panels/SettingPopup")->GetComponent<SettingPopup>();
    Frame();
    ASSERT_TRUE(popup && BackgroundMusic::Instance && SoundManager::Instance);
  }
  // Frames until the slider stops moving; how many it moved in.
  int FramesToSettle(engine::Slider* slider) {
    int frames = 0;
    float last = slider->value();
    // The last frame, in which nothing moves, is not counted, so a slider at rest gives 0. The
    // limit of 30 keeps a slider that never settles from hanging the test.
    for (int i = 0; i < 30; ++i) {
      Frame();
      if (slider->value() == last) break;
      last = slider->value();
      ++frames;
    }
    return frames;
  }
  SettingPopup* popup = nullptr;
};

TEST_F(Settings, TheMusicSwitchStoresStopsAndRestartsAndItsKnobSlidesInTenFramesAtMost) {
  EXPECT_EQ(popup->musicSlider->value(), 1.f);
  EXPECT_EQ(popup->soundSlider->value(), 1.f);
  ASSERT_TRUE(engine::Audio::IsMusicPlaying());

  ASSERT_TRUE(world->Tap("Canvas/SettingPopup/Content/MusicBtn"));
  Frame();
  EXPECT_EQ(store.GetInt("music_enabled"), 0) << "at once";
  EXPECT_FALSE(engine::Audio::IsMusicPlaying());
  // One frame moves the knob by a tenth of its range, from 1 to 0.9.
  EXPECT_NEAR(popup->musicSlider->value(), 0.9f, 1e-4);
  // The added 1 is the frame already run after the tap. Ten steps of 0.1 cover the range; the
  // lower bound of 9 leaves room for rounding while still ruling out a jump.
  const int frames = 1 + FramesToSettle(popup->musicSlider);
  EXPECT_LE(frames, 10);
  EXPECT_GE(frames, 9);
  // Compared exactly: the slide has to end on 0 itself, not on what is left after repeated
  // subtraction.
  EXPECT_EQ(popup->musicSlider->value(), 0.f);

  ASSERT_TRUE(world->Tap("Canvas/SettingPopup/Content/MusicBtn"));
  Frame();
  EXPECT_EQ(store.GetInt("music_enabled"), 1);
  EXPECT_TRUE(engine::Audio::IsMusicPlaying());
  EXPECT_LE(1 + FramesToSettle(popup->musicSlider), 10);
  EXPECT_EQ(popup->musicSlider->value(), 1.f);
}

TEST_F(Settings, TheSoundSwitchSilencesTheEffectsAndAReopenedPanelShowsTheStoredSwitches) {
  ASSERT_TRUE(world->Tap("Canvas/SettingPopup/Content/SoundBtn"));
  Frame();
  EXPECT_EQ(store.GetInt("sound_enabled"), 0);
  EXPECT_EQ(SoundManager::Instance->PlaySound("ture", false), nullptr);
  // Hidden mid-slide, the knob shows the stored state when the panel comes back.
  Frame();
  // Two frames after the tap the knob is still at about 0.8. No frame runs after the panel is
  // shown again, so it must jump to the stored value at once instead of resuming the slide.
  popup->node()->SetActive(false);
  popup->node()->SetActive(true);
  EXPECT_EQ(popup->soundSlider->value(), 0.f);
  EXPECT_EQ(popup->musicSlider->value(), 1.f);
  // Two quick presses end where the setting ends, on.
  popup->SoundHandler();
  // The stored switch was 0, so the first press made it 1 and this frame sets the knob moving. The
  // next two presses go to 0 and back to 1 within one frame, and only the last target may decide
  // where the knob stops.
  Frame();
  popup->SoundHandler();
  popup->SoundHandler();
  FramesToSettle(popup->soundSlider);
  EXPECT_EQ(store.GetInt("sound_enabled"), 1);
  EXPECT_EQ(popup->soundSlider->value(), 1.f);
  EXPECT_TRUE(SoundManager::Instance->PlaySound("ture", false));
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

using ExplainItemPart = ShopFixture;

// Unlike the hand-built item above, this one comes from its template. The test adds no Generator,
// so it checks that the window comes up and not what it says.
TEST_F(ExplainItemPart, TheTemplateShowsItsIdiomAndOpensTheExplanation) {
  engine::Node* node = Add("UI/Parts/ExplainItem");
  ASSERT_TRUE(node);
  Frame();
  auto* item = node->GetComponent<ExplainItem>();
  ASSERT_TRUE(item && item->Word);
  item->Show(0, "一马当先");
  EXPECT_EQ(item->Word->text(), "一马当先");
  ASSERT_TRUE(world->Tap("Canvas/ExplainItem"));
  Run(0.1f);
  EXPECT_TRUE(manager->GetWindow(WindowType::ExplainWindow));
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

}  // namespace
}  // namespace ui_test
