#pragma once
// The rank list: the overall list (tab "Rank", rank type 1) and this week's list (tab "WeekRank", rank
// type 2) from the game server, one row per player with the place, a medal for the first three, the
// avatar, the name and the level. A list is kept for the life of the window and asked for again only when
// its last reply is at least GameplayConstants::OpenRankInterval minutes old; the moment of each reply is
// stored ("Rank_first_time", "WeekRank_first_time") as LocalDateTime text, and a stored text that cannot
// be read counts as due. Each request remembers the tab it was made for, and its reply is filed there,
// whichever tab is shown when it arrives.
//
// A titled window. Nodes, found in Awake below the window's root:
//   "WindowContent/Tabs/Rank", "WindowContent/Tabs/WeekRank"   Button + Image: the tabs
//   "WindowContent/Body/shopSv"                                UIScrollControl: the list
//   "WindowContent/Body/RankItem"                              the row template (inactive, with a RankItem)
//   "WindowContent/Body/Empty"                                 shown instead of an empty list
// Template key "RankSwitch": two pictures, [0] the shown tab's, [1] the other tab's.
#include <optional>
#include <string>
#include <vector>

#include "gameserver/game_net_work_manager.hpp"
#include "gameserver/gc_data.hpp"
#include "windows/titled_window.hpp"

class UIScrollControl;
namespace engine {
class Image;
}

class RankWindow : public engine::ComponentT<RankWindow, TitledWindow> {
 public:
  static constexpr float kRowHeight = 150;
  static constexpr int64_t kGuestId = 32091180;
  static constexpr const char* kRankTimeKey = "Rank_first_time";
  static constexpr const char* kWeekRankTimeKey = "WeekRank_first_time";

  RankWindow() = default;

  static constexpr auto Properties() {
    return std::tuple_cat(TitledWindow::Properties(),
                          std::tuple{engine::Property("RankSwitch", &RankWindow::RankSwitch)});
  }
  void OnLoaded(const engine::PropertyReader& in) override;
  void Awake() override;
  void OnInit() override;
  using TitledWindow::OnShow;
  void OnShow() override;

  void RankHandler();
  void WeekRankHandler();
  void OpenRank(int type);
  // Whether the shown tab's list is due for a new request.
  bool TimeInterval() const;
  // Shows the shown tab's list.
  void RankData();
  void InitItem(int index, engine::Node* itemObj);
  // The reply handler registered for "GCData_Rank"; the request's completion files what it keeps.
  void GCData_RankHandler(const GameNet::GCData& _data);

  // The cached list of a tab (1 overall, 2 weekly); null before its first reply.
  const std::vector<GameNet::RankEntity>* List(int type) const;
  static const char* TimeKey(int type) { return type == 1 ? kRankTimeKey : kWeekRankTimeKey; }

  engine::Button* CloseBtn = nullptr;
  engine::Button* Rank = nullptr;
  engine::Button* WeekRank = nullptr;
  engine::Image* RankImage = nullptr;
  engine::Image* WeekRankImage = nullptr;
  std::vector<std::string> RankSwitch;
  engine::Node* ItemTemplate = nullptr;
  UIScrollControl* shopSv = nullptr;
  engine::Node* Empty = nullptr;
  int64_t PlayID = kGuestId;
  std::optional<std::vector<GameNet::RankEntity>> rankList, weekRankList;
  int rankType = 1;

 private:
  void Filed(int type, GameNet::RequestEnd end);
  // The game server's client, with this window's reply handler registered on it; null without one.
  GameNet::GameNetWorkManager* Client();

  std::optional<GameNet::GCData_Rank> arrived_;  // the reply just handled, until its request takes it
  std::weak_ptr<void> registeredWith_;           // the client the handler is registered on
};
