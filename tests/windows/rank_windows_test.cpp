// The official-rank screens over the real window layer and the shipped templates and art: the promotion
// window, the claim and its congratulation sequence, the rank ladder, and a headless run from a fresh
// player to the first claimed promotion. Pictures go to <build>/screens/.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/particles/particle_classes.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/platform/clock.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "player/coins_system.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "player/player_classes.hpp"
#include "player/rank_classes.hpp"
#include "player/upgrade.hpp"
#include "player/upgrade_manager.hpp"
#include "tables/template_service.hpp"
#include "ui_fixture.hpp"
#include "windows/congratulations_window.hpp"
#include "windows/effect_manager.hpp"
#include "windows/fame_item.hpp"
#include "windows/fame_window.hpp"
#include "windows/rank_ui_classes.hpp"
#include "windows/shop_classes.hpp"
#include "windows/ui_scroll_control.hpp"
#include "windows/upgrade_entry.hpp"
#include "windows/upgrade_window.hpp"

namespace ui_test {
namespace {

using Template::TemplateData::FameObject;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RankScreens : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RegisterPlayerClasses(engine::ClassRegistry::Get());
    RegisterRankPlayerClasses(engine::ClassRegistry::Get());
    RegisterRankUiClasses(engine::ClassRegistry::Get());
    RegisterShopClasses(engine::ClassRegistry::Get());
    engine::RegisterEngineParticleClasses(engine::ClassRegistry::Get());
    Template::TemplateService::ResetInstance();
    UpgradeManager::ResetInstance();
    recorder.held = {"scene", "startManagers"};
    // Main's scene start: the tables (the ladder), then the rank manager.
    recorder.onStartManagers = [] {
      Template::TemplateService::Instance().Parse<FameObject>(
          ReadFile(fs::path(IDIOM_SOURCE_DIR) / "tests/fixtures/tables/FameLadder.csv"));
      UpgradeManager::Instance()->Init();
    };
    auto renderer = std::make_unique<engine::OffscreenRenderer>();
    screen = renderer.get();
    world->SetRenderer(std::move(renderer));
  }

  void TearDown() override {
    Main::instance = nullptr;
    UpgradeManager::ResetInstance();
    Template::TemplateService::ResetInstance();
    UiFixture::TearDown();
  }

  // The main screen as far as the ranks go: the player state, the rank manager, the portrait and the
  // promotion corner, under the window layer. Main starts the managers with the first frame.
  void StartGame() {
    engine::Node* home = canvas->CreateChild("MainScreen");
    home->SetAnchors({0, 0}, {1, 1});
    home->SetSizeDelta({0, 0});
    home->SetAsFirstSibling();
    home->AddComponent<engine::Image>()->SetColor(engine::Color::Hex("#3A2418"));
    auto state = std::make_unique<engine::Node>("Player");
    main = state->AddComponent<Main>();
    state->AddComponent<LivesSystem>();
    state->AddComponent<CoinsSystem>();
    home->AddChild(std::move(state));
    home->AddChild(engine::TemplateLoader::Instantiate("UI/Ranks/UpgradeManager"));
    portrait = home->AddChild(engine::TemplateLoader::Instantiate("UI/Ranks/Portrait"));
    portrait->SetAnchoredPosition({0, 250});
    engine::Node* corner = home->AddChild(engine::TemplateLoader::Instantiate("UI/Ranks/PromotionCorner"));
    corner->SetAnchoredPosition({0, -330});
    entry = corner->GetComponent<UpgradeEntry>();
    // The effect pool lives on the persistent layer, where the assembly put it.
    Run(1.f / 60);
    manager = UpgradeManager::Instance();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->FameObjects.size(), 30u);
  }

  void PassLevel() {
    store.SetInt(LivesSystem::LevelKey(main->levelId), 0);
    main->NextLevel();
  }
  bool Shown(WindowType type) {
    WindowBase* w = manager_() ? manager_()->GetWindow(type) : nullptr;
    return w && w->node()->activeSelf();
  }
  UIManager* manager_() { return UIManager::Instance; }
  std::vector<int> Grades() {
    std::vector<int> out;
    for (const char* set : {"character_head", "character_body", "fame"})
      out.push_back(portrait->Find(set)->GetComponent<Upgrade>()->gradeId);
    return out;
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(world->Tap(path)) << path;
    Run(1.f / 60);
  }
  void Save(const std::string& name) {
    const fs::path out = fs::path(IDIOM_BINARY_DIR) / "screens" / (name + ".png");
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(screen->SavePNG(out));
  }

  engine::OffscreenRenderer* screen = nullptr;
  Main* main = nullptr;
  UpgradeManager* manager = nullptr;
  engine::Node* portrait = nullptr;
  UpgradeEntry* entry = nullptr;
  int FillGameClosed() const { return recorder.Count("scene closeFillGame"); }

 private:
};

TEST_F(RankScreens, HeadlessRunFromAFreshPlayerToTheFirstClaimedPromotion) {
  StartGame();
  EXPECT_EQ(Grades(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(GameplayConstants::FamesNum, 30);
  EXPECT_FALSE(Shown(WindowType::UpgradeWindow));
  EXPECT_EQ(entry->UpgradeProgress->text(), "还差<color=#9CFF27>1</color>关可以升官加爵");
  EXPECT_EQ(portrait->Find("character_head/Image")->GetComponent<engine::Image>()->spritePath(),
            "Sprites/fame/head_01");
  EXPECT_EQ(portrait->Find("character_body/Image")->size(), engine::Vec2(420, 420))
      << "the picture's natural size";

  // Level 1 passed: one to go (秀才 at 2 passed). Level 2 passed: the promotion is announced.
  PassLevel();
  EXPECT_EQ(entry->UpgradeProgress->text(), "还差<color=#9CFF27>1</color>关可以升官加爵");
  EXPECT_FALSE(Shown(WindowType::UpgradeWindow));
  PassLevel();
  ASSERT_TRUE(Shown(WindowType::UpgradeWindow));
  Run(0.7f);
  auto* announce = dynamic_cast<UpgradeWindow*>(manager_()->GetWindow(WindowType::UpgradeWindow));
  ASSERT_TRUE(announce);
  EXPECT_EQ(announce->Character_head->spritePath(), "Sprites/fame/head_02");
  EXPECT_EQ(announce->FameName->text(), "荣升<color=#B22222>秀才</color>");
  Save("rank_promotion_window");

  // Closing it puts the claim button on the main screen in place of the progress text.
  Tap("Canvas/Windows/UpgradeWindow/WindowContent/CloseButton");
  Run(0.3f);
  EXPECT_FALSE(Shown(WindowType::UpgradeWindow));
  EXPECT_TRUE(entry->Upgrade->node()->activeSelf());
  EXPECT_FALSE(entry->UpgradeProgress->node()->activeSelf());
  EXPECT_EQ(Grades(), (std::vector<int>{0, 0, 0}));

  // Claiming: the congratulation sequence, then its confirm promotes every part with its steam.
  Tap("Canvas/MainScreen/PromotionCorner/Upgrade");
  EXPECT_FALSE(entry->Upgrade->node()->activeSelf());
  ASSERT_TRUE(Shown(WindowType::CongratulationsWindow));
  Run(2.8f);
  auto* congratulations =
      dynamic_cast<CongratulationsWindow*>(manager_()->GetWindow(WindowType::CongratulationsWindow));
  ASSERT_TRUE(congratulations);
  EXPECT_TRUE(congratulations->levelupstars->activeSelf());
  EXPECT_EQ(congratulations->Fame->spritePath(), "Sprites/fame/plaque_02");
  EXPECT_EQ(congratulations->FameName->text(), "秀才");
  Save("rank_congratulations");
  EXPECT_EQ(Grades(), (std::vector<int>{0, 0, 0})) << "nothing advances before the confirm";

  Tap("Canvas/Windows/CongratulationsWindow/WindowContent/ConfirmBtn");
  EXPECT_EQ(Grades(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(store.GetInt("Grade_character_head"), 1);
  EXPECT_EQ(portrait->Find("fame/Title")->GetComponent<engine::Text>()->text(), "秀才");
  EXPECT_EQ(portrait->Find("fame/Image")->GetComponent<engine::Image>()->spritePath(),
            "Sprites/fame/plaque_02");
  engine::Node* steam = portrait->Find("character_body/Effect_Steam");
  ASSERT_TRUE(steam);
  EXPECT_TRUE(steam->activeSelf());
  Run(0.3f);
  Save("rank_claimed_steam");
  EXPECT_FALSE(Shown(WindowType::CongratulationsWindow));
  // The steam goes back once its last puff has faded: puffs are born for the emitter's duration and
  // live for a random time up to the longest lifetime, so that is the wait, with a few frames for the
  // emitter to see its last puff die and for the handler to notice.
  auto* puff = steam->Find("Puff")->GetComponent<engine::ParticleSystem>();
  ASSERT_TRUE(puff);
  Run(puff->duration + puff->startLifetime.max - 0.3f + 0.1f);
  EXPECT_FALSE(steam->activeSelf()) << "the steam has finished and waits in its pool";
  EXPECT_EQ(steam->parent()->GetComponent<EffectManager>(), EffectManager::Instance);
  EXPECT_TRUE(entry->UpgradeProgress->node()->activeSelf());
  EXPECT_EQ(entry->UpgradeProgress->text(), "还差<color=#9CFF27>3</color>关可以升官加爵");

  // The next level passes without an announcement; the steam is reused at the next claim.
  PassLevel();
  EXPECT_FALSE(Shown(WindowType::UpgradeWindow));
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

TEST_F(RankScreens, ThePromotionWindowAloneChangesNoGrade) {
  StartGame();
  PassLevel();
  PassLevel();
  PassLevel();
  PassLevel();
  PassLevel();  // 5 passed: 举人, two ranks up
  ASSERT_TRUE(Shown(WindowType::UpgradeWindow));
  Run(0.7f);
  Tap("Canvas/Windows/UpgradeWindow/WindowContent/Body/ConfirmBtn");
  EXPECT_EQ(FillGameClosed(), 1) << "confirm goes back to the main screen";
  EXPECT_TRUE(entry->Upgrade->node()->activeSelf());
  Run(0.3f);
  EXPECT_FALSE(Shown(WindowType::UpgradeWindow));
  EXPECT_EQ(Grades(), (std::vector<int>{0, 0, 0}));
  // Every later level announces it again while it is unclaimed.
  PassLevel();
  EXPECT_TRUE(Shown(WindowType::UpgradeWindow));
  Tap("Canvas/Windows/UpgradeWindow/WindowContent/CloseButton");
  EXPECT_EQ(Grades(), (std::vector<int>{0, 0, 0}));
  // One claim promotes straight to the higher rank.
  Run(0.3f);
  entry->OpenCongratulationsWindow();
  Run(2.8f);
  Tap("Canvas/Windows/CongratulationsWindow/WindowContent/ConfirmBtn");
  EXPECT_EQ(Grades(), (std::vector<int>{2, 2, 2}));
}

TEST_F(RankScreens, AnUnclaimedPromotionIsAnnouncedDuringStartUp) {
  store.SetInt(Main::kLevelIdKey, 5);
  store.SetInt("Grade_character_head", 1);
  store.SetInt("Grade_character_body", 1);
  store.SetInt("Grade_fame", 1);
  StartGame();
  EXPECT_TRUE(Shown(WindowType::UpgradeWindow));
  EXPECT_EQ(Grades(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(portrait->Find("character_head/Image")->GetComponent<engine::Image>()->spritePath(),
            "Sprites/fame/head_02");
}

TEST_F(RankScreens, TheCongratulationSequenceRunsOnItsTimes) {
  StartGame();
  PassLevel();
  PassLevel();
  manager_()->HideWindow(WindowType::UpgradeWindow);
  Run(0.3f);
  entry->OpenCongratulationsWindow();
  auto* w = dynamic_cast<CongratulationsWindow*>(manager_()->GetWindow(WindowType::CongratulationsWindow));
  ASSERT_TRUE(w);
  ASSERT_EQ(w->Congratulations.size(), 4u);
  EXPECT_EQ(w->Title->localScale().x, 0);
  EXPECT_FALSE(w->Congratulations[0]->enabled());
  EXPECT_EQ(w->Congratulations[0]->node()->localScale().x, 3);
  EXPECT_NEAR(w->Congratulations[0]->color().a, 127.f / 255, 1e-4);
  Run(0.28f);
  EXPECT_EQ(w->Title->localScale().x, 0) << "the title waits 0.3 s";
  Run(0.3f);  // 0.58 s
  EXPECT_FLOAT_EQ(w->Title->localScale().x, 1);
  EXPECT_FALSE(w->Congratulations[0]->enabled());
  Run(0.05f);  // 0.63 s
  EXPECT_TRUE(w->Congratulations[0]->enabled());
  EXPECT_FALSE(w->Congratulations[1]->enabled());
  Run(0.9f);  // 1.53 s
  EXPECT_TRUE(w->Congratulations[3]->enabled());
  EXPECT_FLOAT_EQ(w->Congratulations[0]->node()->localScale().x, 1);
  EXPECT_FLOAT_EQ(w->Congratulations[0]->color().a, 1);
  Run(0.5f);  // 2.03 s: the pulse
  EXPECT_GT(w->Title->localScale().x, 1.05f);
  EXPECT_EQ(w->CharacterContent->localScale().x, 0);
  EXPECT_FALSE(w->levelupring->activeSelf());
  Run(0.32f);  // 2.35 s
  EXPECT_TRUE(w->levelupring->activeSelf());
  EXPECT_GT(w->CharacterContent->localScale().x, 0);
  EXPECT_FALSE(w->levelupstars->activeSelf());
  Run(0.25f);  // 2.6 s
  EXPECT_FLOAT_EQ(w->ConfirmBtn->node()->localScale().x, 1);
  EXPECT_TRUE(w->levelupstars->activeSelf());
  // Showing it again starts over.
  manager_()->HideWindow(WindowType::CongratulationsWindow);
  Run(0.3f);
  entry->OpenCongratulationsWindow();
  EXPECT_FALSE(w->levelupstars->activeSelf());
  EXPECT_EQ(w->Title->localScale().x, 0);
}

// The ring of light turns clockwise, evenly, behind the new portrait, and only its box is drawn again.
TEST_F(RankScreens, TheRingOfLightTurnsAndOnlyItsBoxIsRedrawn) {
  StartGame();
  PassLevel();
  PassLevel();
  manager_()->HideWindow(WindowType::UpgradeWindow);
  Run(0.3f);
  screen->SetDamageTracking(true);
  entry->OpenCongratulationsWindow();
  auto* w = dynamic_cast<CongratulationsWindow*>(manager_()->GetWindow(WindowType::CongratulationsWindow));
  ASSERT_TRUE(w);
  Run(2.3f + 1.f / 60);
  ASSERT_TRUE(w->levelupring->activeSelf());
  const float start = w->levelupring->localEulerAngles().z;
  EXPECT_NEAR(start, 0, 3);
  Run(0.7f);
  Save("congratulations_ring_a");
  const float a = w->levelupring->localEulerAngles().z;
  EXPECT_NEAR(a - start, -0.7f / CongratulationsWindow::kRingTurn * 360, 3) << "clockwise, evenly";
  // A quarter turn later the ring stands square again: the frame redraws its 860 x 860 box (where it was
  // a frame ago, a degree back, included), no more.
  const float quarter = CongratulationsWindow::kRingTurn / 4;
  Run(quarter - 0.7f);
  EXPECT_NEAR(w->levelupring->localEulerAngles().z, -90, 3);
  Save("congratulations_ring_b");
  const float canvas = 1080.f * 1920.f;
  EXPECT_LT(screen->stats().damaged, 900.f * 900.f / canvas);
  EXPECT_GT(screen->stats().damaged, 860.f * 860.f / canvas);
  EXPECT_EQ(w->levelupring->localScale().x, 1) << "it turns, it does not breathe";
  Run(0.7f);
  EXPECT_NEAR(w->levelupring->localEulerAngles().z - a, -quarter / CongratulationsWindow::kRingTurn * 360, 3);
  // Closing stops it; showing again starts it square.
  Tap("Canvas/Windows/CongratulationsWindow/WindowContent/ConfirmBtn");
  Run(0.5f);
  EXPECT_FALSE(w->levelupring->activeSelf());
  entry->OpenCongratulationsWindow();
  EXPECT_EQ(w->levelupring->localEulerAngles().z, 0);
  screen->SetDamageTracking(false);
}

TEST_F(RankScreens, TheLadderHighlightsTheRankHeld) {
  StartGame();
  manager_()->ShowWindow(WindowType::FameWindow);
  Run(0.6f);
  auto* ladder = dynamic_cast<FameWindow*>(manager_()->GetWindow(WindowType::FameWindow));
  ASSERT_TRUE(ladder);
  EXPECT_EQ(ladder->gradeId, 1);
  auto* first = ladder->shopSv->all_child_list[0]->go->GetComponent<FameItem>();
  auto* second = ladder->shopSv->all_child_list[1]->go->GetComponent<FameItem>();
  EXPECT_EQ(first->fame->text(), "<color=#945E0E>童生</color>") << "a fresh player holds rank 1, in brown";
  EXPECT_EQ(first->fameUnlockLevelId->text(), "") << "reached at 0: no unlock text";
  EXPECT_EQ(first->state->spritePath(), "Sprites/fame/state_1");
  EXPECT_EQ(second->fame->text(), "<color=#979797>秀才</color>");
  EXPECT_EQ(second->fameUnlockLevelId->text(), "<color=#979797>完成第2关</color>");
  EXPECT_EQ(second->sign->spritePath(), "Sprites/fame/sign_2");
  Tap("Canvas/Windows/FameWindow/WindowContent/CloseButton");
  Run(0.3f);
  EXPECT_FALSE(Shown(WindowType::FameWindow));

  // Holding rank 13 (通判): the ladder opens scrolled to it, passed ranks in blue.
  for (const char* key : {"Grade_character_head", "Grade_character_body", "Grade_fame"})
    store.SetInt(key, 12);
  manager_()->ShowWindow(WindowType::FameWindow);
  Run(0.6f);
  EXPECT_EQ(ladder->gradeId, 13);
  UIScrollControl* list = ladder->shopSv;
  EXPECT_EQ(list->cur_index, 13 - 4) << "rank 13's row (entry 12) in view, entry 13 in the fifth row";
  std::vector<std::string> titles;
  for (auto& child : list->all_child_list)
    titles.push_back(child->go->GetComponent<FameItem>()->fame->text());
  EXPECT_EQ(titles[0], "<color=#139FD1>州判</color>");
  EXPECT_EQ(titles[3], "<color=#945E0E>通判</color>");
  EXPECT_EQ(list->all_child_list[3]->go->GetComponent<FameItem>()->fameUnlockLevelId->text(),
            "<color=#945E0E>完成第90关</color>");
  EXPECT_EQ(titles[4], "<color=#979797>知州</color>");
  Save("rank_ladder");
}

TEST_F(RankScreens, AtTheTopEveryRowIsGoldAndTheProgressTextHides) {
  store.SetInt(Main::kLevelIdKey, 800);
  for (const char* key : {"Grade_character_head", "Grade_character_body", "Grade_fame"})
    store.SetInt(key, 29);
  StartGame();
  EXPECT_FALSE(Shown(WindowType::UpgradeWindow));
  EXPECT_EQ(manager->GetDiffer(main->reallevelId), -1);
  EXPECT_FALSE(entry->UpgradeProgress->node()->activeSelf());
  manager_()->ShowWindow(WindowType::FameWindow);
  Run(0.6f);
  auto* ladder = dynamic_cast<FameWindow*>(manager_()->GetWindow(WindowType::FameWindow));
  ASSERT_TRUE(ladder);
  EXPECT_EQ(ladder->gradeId, 30);
  for (auto& child : ladder->shopSv->all_child_list) {
    auto* item = child->go->GetComponent<FameItem>();
    EXPECT_EQ(item->fame->text().rfind("<color=#DCA34E>", 0), 0u) << item->fame->text();
    EXPECT_EQ(item->fameUnlockLevelId->text(), "");
    EXPECT_EQ(item->state->spritePath(), "Sprites/fame/state_0");
  }
  EXPECT_EQ(ladder->shopSv->all_child_list.back()->go->GetComponent<FameItem>()->fame->text(),
            "<color=#DCA34E>亲王</color>");
  Save("rank_ladder_top");
}

// Every rank of the shipped ladder has its three pictures, and they load; the sheet of all portraits is
// written for a look at how the ranks differ.
TEST_F(RankScreens, EveryShippedRankHasItsPortraitAndPlaque) {
  Template::TemplateService::Instance().Parse<FameObject>(
      ReadFile(fs::path(IDIOM_SOURCE_DIR) / "content/fame.csv"));
  auto ladder = Template::TemplateService::Instance().GetAll<FameObject>();
  ASSERT_TRUE(ladder);
  const int ranks = static_cast<int>(ladder->size());
  EXPECT_EQ(ranks, 30);
  engine::Node* sheet = canvas->CreateChild("Sheet");
  sheet->SetAnchors({0, 0}, {1, 1});
  sheet->SetSizeDelta({0, 0});
  sheet->AddComponent<engine::Image>()->SetColor(engine::Color::Hex("#F4E9D3"));
  for (int i = 0; i < ranks; ++i) {
    engine::Node* cell = sheet->CreateChild("Rank_" + std::to_string(i + 1));
    cell->SetAnchors({0, 1}, {0, 1});
    cell->SetSizeDelta({180, 384});
    cell->SetAnchoredPosition(
        {90.f + 180.f * static_cast<float>(i % 6), -192.f - 384.f * static_cast<float>(i / 6)});
    cell->SetLocalScale({0.42f, 0.42f, 1});
    const std::string n = (i < 9 ? "0" : "") + std::to_string(i + 1);
    for (auto [part, y] : {std::pair{"head", 250.f}, {"body", 30.f}, {"plaque", -270.f}}) {
      auto* image = cell->CreateChild(part)->AddComponent<engine::Image>();
      image->SetSprite(std::string("Sprites/fame/") + part + "_" + n);
      image->node()->SetAnchoredPosition({0, y});
      image->SetNativeSize();
      EXPECT_TRUE(image->sprite()) << part << " " << n;
    }
    auto* title = cell->CreateChild("Title")->AddComponent<engine::Text>();
    title->node()->SetSizeDelta({420, 110});
    title->node()->SetAnchoredPosition({0, -390});
    title->SetFont("serif-bold");
    title->SetFontSize(84);
    title->SetAlignment(engine::TextAnchor::MiddleCenter);
    title->SetColor(engine::Color::Hex("#2B1B17"));
    title->SetText(ladder->at(i + 1)->fame);
  }
  Run(1.f / 60);
  Save("rank_art_sheet");
}

}  // namespace
}  // namespace ui_test
