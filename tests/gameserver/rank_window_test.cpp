// The rank window over the real window layer and shipped template, its lists from a game server on
// loopback: the two tabs, the cache and the refresh interval, the reply filed under the tab it was asked
// for, and the rows as a player sees them.
#include "gameserver/rank_window.hpp"

#include <algorithm>

#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "gameserver/rank_item.hpp"
#include "online_fixture.hpp"
#include "windows/ui_scroll_control.hpp"

namespace online_test {
namespace {

std::string Entry(const std::string& name, int icon, int level, int type) {
  return R"({"nickname":")" + name + R"(","icon":")" + std::to_string(icon) + R"(","param":)" +
         std::to_string(level) + R"(,"rankType":)" + std::to_string(type) + "}";
}

std::string List(int type, const std::vector<std::string>& names, int topLevel) {
  std::string out = R"({"selfRank":7,"rankList":[)";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ",";
    out += Entry(names[i], static_cast<int>(i % 4), topLevel - static_cast<int>(i) * 3, type);
  }
  return out + "]}";
}

class RankWindowTest : public OnlineFixture {
 protected:
  RankWindow* Open() {
    windows->ShowWindow(WindowType::RankWindow, nullptr);
    auto* w = dynamic_cast<RankWindow*>(windows->GetWindow(WindowType::RankWindow));
    EXPECT_TRUE(w);
    Run(0.6f);  // opened in full, so that taps reach the tabs
    return w;
  }
  size_t Requests() { return server.Received("/rank").size(); }
  std::vector<RankItem*> Rows(RankWindow* w) {
    // The rows on screen, in their places' order.
    std::vector<RankItem*> rows = w->node()->GetComponentsInChildren<RankItem>();
    std::erase_if(rows,
                  [&](RankItem* r) { return r->node() == w->ItemTemplate || r->RankText->text().empty(); });
    std::sort(rows.begin(), rows.end(), [](RankItem* a, RankItem* b) {
      return std::stoi(a->RankText->text()) < std::stoi(b->RankText->text());
    });
    return rows;
  }
};

TEST_F(RankWindowTest, TabsCacheTheirListsAndAskAgainOnlyAfterTheInterval) {
  server.Answer("/rank", List(1, {"青云客", "墨竹居士", "听雨"}, 120));
  RankWindow* w = Open();
  ASSERT_TRUE(RunUntil([&] { return w->List(1) != nullptr; }));
  EXPECT_EQ(server.Received("/rank"), std::vector<std::string>{R"({"userID":32091180,"rankType":1})"})
      << "a player without a red-packet id asks as the guest";
  ASSERT_EQ(w->List(1)->size(), 3u);
  EXPECT_EQ(store.GetString(RankWindow::kRankTimeKey), "2026-03-14 09:00:00.0000000");

  // Closed and reopened within the interval: the cached list, no request.
  windows->HideWindow(WindowType::RankWindow);
  Run(0.3f);
  engine::Clock::Get().Advance(4 * 60 + 59);
  Open();
  Settle();
  EXPECT_EQ(Requests(), 1u);

  // The weekly tab has no list yet: it asks, with the player's own id once there is one.
  GameplayConstants::PlayId = 4411;
  windows->HideWindow(WindowType::RankWindow);
  Run(0.3f);
  Open();
  server.Answer("/rank", List(2, {"周冠军"}, 30));
  ASSERT_TRUE(Tap("Canvas/Windows/RankWindow/WindowContent/Tabs/WeekRank"));
  ASSERT_TRUE(RunUntil([&] { return w->List(2) != nullptr; }));
  EXPECT_EQ(server.Received("/rank").back(), R"({"userID":4411,"rankType":2})");
  EXPECT_EQ(w->rankType, 2);
  EXPECT_EQ(Rows(w).size(), 1u);
  EXPECT_EQ(w->WeekRankImage->spritePath(), "Sprites/rank/tab_on");
  EXPECT_EQ(w->RankImage->spritePath(), "Sprites/rank/tab_off");
  // Pressing the tab shown does nothing; going back to the overall tab shows its fresh cache.
  Tap("Canvas/Windows/RankWindow/WindowContent/Tabs/WeekRank");
  Tap("Canvas/Windows/RankWindow/WindowContent/Tabs/Rank");
  Settle();
  EXPECT_EQ(Requests(), 2u);
  EXPECT_EQ(Rows(w).size(), 3u);

  // Five minutes after the overall reply, it is asked for again; the old rows stay until the reply.
  engine::Clock::Get().Advance(1);
  server.Answer("/rank", List(1, {"新科状元", "青云客"}, 150));
  windows->HideWindow(WindowType::RankWindow);
  Run(0.3f);
  windows->ShowWindow(WindowType::RankWindow, nullptr);
  EXPECT_EQ(Rows(w).size(), 3u);
  ASSERT_TRUE(RunUntil([&] { return w->List(1)->size() == 2; }));
  EXPECT_EQ(Requests(), 3u);
  EXPECT_EQ(Rows(w).size(), 2u);
}

TEST_F(RankWindowTest, AReplyIsFiledUnderTheTabItWasAskedFor) {
  // The overall list is slow; the weekly tab is pressed while it is out.
  server.Handle("/rank", [](const httplib::Request& req, httplib::Response& res) {
    const bool overall = req.body.find(R"("rankType":1)") != std::string::npos;
    if (overall) std::this_thread::sleep_for(300ms);
    res.set_content(overall ? List(1, {"总榜第一", "总榜第二"}, 99) : List(2, {"周榜第一"}, 12),
                    "application/json");
  });
  RankWindow* w = Open();
  Tap("Canvas/Windows/RankWindow/WindowContent/Tabs/WeekRank");
  ASSERT_TRUE(RunUntil([&] { return w->List(1) && w->List(2); }));
  EXPECT_EQ(w->List(1)->size(), 2u);
  EXPECT_EQ((*w->List(1))[0].nickname, "总榜第一");
  ASSERT_EQ(w->List(2)->size(), 1u);
  EXPECT_EQ((*w->List(2))[0].nickname, "周榜第一");
  EXPECT_EQ(w->rankType, 2);
  EXPECT_EQ(Rows(w).size(), 1u) << "the weekly tab shows the weekly list";
}

TEST_F(RankWindowTest, RowsShowThePlaceMedalNameAndAvatarSafely) {
  const std::string tricky = R"(<size=300><color=#00FF00>大名</color></size>)";
  server.Answer("/rank",
                R"({"rankList":[)" + Entry("甲", 2, 90, 1) + "," + Entry("乙", 1, 80, 1) + "," +
                    Entry("丙", 3, 70, 1) + "," + R"({"nickname":")" + tricky +
                    R"(","icon":"abc","param":66.5,"rankType":1},)" +
                    R"({"nickname":"一二三四五六七八九十甲乙丙丁","icon":"99","param":3,"rankType":1}]})");
  RankWindow* w = Open();
  ASSERT_TRUE(RunUntil([&] { return w->List(1) != nullptr; }));
  auto rows = Rows(w);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0]->RankText->text(), "1") << "places count from 1";
  EXPECT_TRUE(rows[0]->RankImage->node()->activeSelf());
  EXPECT_EQ(rows[0]->RankImage->spritePath(), "Sprites/rank/medal_1");
  EXPECT_EQ(rows[2]->RankImage->spritePath(), "Sprites/rank/medal_3");
  EXPECT_FALSE(rows[3]->RankImage->node()->activeSelf());
  EXPECT_EQ(rows[3]->RankText->text(), "4");
  EXPECT_EQ(rows[0]->Level->text(), "90");
  EXPECT_EQ(rows[3]->Level->text(), "66.5");
  EXPECT_EQ(rows[0]->playerHead->Head->spritePath(), "Sprites/main/head_2");
  EXPECT_EQ(rows[3]->playerHead->Head->spritePath(), "Sprites/main/head_0")
      << "a non-numeric icon is avatar 0";
  EXPECT_FALSE(rows[3]->PlayerName->richText()) << "a name is shown, never obeyed";
  EXPECT_EQ(rows[3]->PlayerName->text(), RankItem::CapName(tricky));
  EXPECT_EQ(rows[4]->PlayerName->text(), "一二三四五六七八九十甲乙…");
  EXPECT_EQ(RankItem::IconNumber("3"), 3);
  EXPECT_EQ(RankItem::IconNumber(" 3"), 0);
  EXPECT_EQ(RankItem::IconNumber("3x"), 0);
  EXPECT_EQ(RankItem::IconNumber(""), 0);
}

TEST_F(RankWindowTest, EmptyListsFailuresAndUnreadableStoredTimes) {
  // An unreadable stored time counts as due.
  store.SetString(RankWindow::kRankTimeKey, "3/14/2026 9:00:00 AM");
  server.Answer("/rank", R"({"selfRank":0})");  // no list at all: an empty one
  RankWindow* w = Open();
  ASSERT_TRUE(RunUntil([&] { return w->List(1) != nullptr; }));
  EXPECT_TRUE(w->List(1)->empty());
  EXPECT_FALSE(w->shopSv->node()->activeSelf());
  EXPECT_TRUE(w->Empty->activeSelf());

  // The weekly tab with rows shows the list again; a failed refresh keeps them.
  server.Answer("/rank", List(2, {"周榜第一", "周榜第二"}, 40));
  Tap("Canvas/Windows/RankWindow/WindowContent/Tabs/WeekRank");
  ASSERT_TRUE(RunUntil([&] { return w->List(2) != nullptr; }));
  EXPECT_TRUE(w->shopSv->node()->activeSelf());
  EXPECT_FALSE(w->Empty->activeSelf());
  engine::Clock::Get().Advance(6 * 60);
  client->SetUrl({"http://127.0.0.1:1"});
  Tap("Canvas/Windows/RankWindow/WindowContent/Tabs/Rank");
  Tap("Canvas/Windows/RankWindow/WindowContent/Tabs/WeekRank");
  ASSERT_TRUE(RunUntil([&] { return client->message().empty(); }));
  Settle();
  EXPECT_EQ(w->List(2)->size(), 2u);
  EXPECT_EQ(Rows(w).size(), 2u);
}

TEST_F(RankWindowTest, Screenshot) {
  std::vector<std::string> names = {"青云客",   "墨竹居士", "听雨轩主", "落笔生花", "江南小吏",
                                    "一字千金", "半亩方塘", "松间明月", "竹林闲人", "书香门第"};
  server.Answer("/rank", List(1, names, 186));
  RankWindow* w = Open();
  ASSERT_TRUE(RunUntil([&] { return w->List(1) != nullptr; }));
  Run(0.6f);
  Save("rank_window");
}

}  // namespace
}  // namespace online_test
