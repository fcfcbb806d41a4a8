/*
 * Shows two rank lists behind two tabs, from a cache that the game server refills. A tab press
 * goes to OpenRank, which draws the cached list or sends a request. The reply comes back in two
 * steps: the registered handler keeps it in arrived_, then the request's completion calls Filed,
 * which moves it into the right cache and redraws if that tab is still shown. Drawing goes through
 * RankData, and the scroll control calls InitItem for its rows.
 */
#include "gameserver/rank_window.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/render/image.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "gameserver/rank_item.hpp"
#include "player/gameplay_constants.hpp"
#include "windows/ui_scroll_control.hpp"

void RankWindow::OnLoaded(const engine::PropertyReader& in) {
  TitledWindow::OnLoaded(in);
  // A wrong count is only logged here; RankData tests the size again and then leaves the tab
  // pictures alone.
  if (RankSwitch.size() != 2)
    engine::Log::Errorf("{}: \"RankSwitch\" should be two pictures, it has {}", in.where(),
                        RankSwitch.size());
}

void RankWindow::Awake() {
  TitledWindow::Awake();
  CloseBtn = closeButton;
  Rank = engine::RequireChild<engine::Button>(this, "WindowContent/Tabs/Rank");
  WeekRank = engine::RequireChild<engine::Button>(this, "WindowContent/Tabs/WeekRank");
  RankImage = engine::RequireChild<engine::Image>(this, "WindowContent/Tabs/Rank");
  WeekRankImage = engine::RequireChild<engine::Image>(this, "WindowContent/Tabs/WeekRank");
  shopSv = engine::RequireChild<UIScrollControl>(this, "WindowContent/Body/shopSv");
  ItemTemplate = engine::RequireChild(this, "WindowContent/Body/RankItem");
  Empty = engine::RequireChild(this, "WindowContent/Body/Empty");
  // The template only serves as the source for rows and must not appear as one itself.
  if (ItemTemplate) ItemTemplate->SetActive(false);
}

void RankWindow::OnInit() {
  // The frame's close button hides the window (TitledWindow::WindowClose).
  TitledWindow::OnInit();
  if (Rank) Rank->onClick.AddListener([this] { RankHandler(); });
  if (WeekRank) WeekRank->onClick.AddListener([this] { WeekRankHandler(); });
  Client();
}

GameNet::GameNetWorkManager* RankWindow::Client() {
  GameNet::GameNetWorkManager* client = GameNet::GameNetWorkManager::Instance();
  if (!client) return nullptr;
  // An unset weak pointer also counts as expired, so the first call registers. Later calls do so
  // only when the earlier client is gone, because a living one would refuse a second handler for
  // the same name.
  if (registeredWith_.expired()) {
    registeredWith_ = client->LifeToken();
    std::weak_ptr<void> life = LifeToken();
    client->handler().AddHandler(std::string(GameNet::GCData_Rank::kName),
                                 [this, life](const GameNet::GCData& data) {
                                   // The client can outlive this window; the life token keeps the
                                   // handler from touching a destroyed one.
                                   if (!life.expired()) GCData_RankHandler(data);
                                 });
  }
  return client;
}

void RankWindow::OnShow() {
  // PlayID is set before OpenRank because the request carries it; an id of 0 or less is replaced
  // by the guest id.
  PlayID = GameplayConstants::PlayId > 0 ? GameplayConstants::PlayId : kGuestId;
  OpenRank(1);
}

void RankWindow::RankHandler() {
  // Pressing the tab already shown does nothing, so it sends no second request.
  if (rankType != 1) OpenRank(1);
}

void RankWindow::WeekRankHandler() {
  if (rankType != 2) OpenRank(2);
}

const std::vector<GameNet::RankEntity>* RankWindow::List(int type) const {
  const auto& list = type == 1 ? rankList : weekRankList;
  // A null result means no reply yet, while an empty vector is a reply without players; RankData
  // treats the two differently.
  return list ? &*list : nullptr;
}

void RankWindow::OpenRank(int type) {
  rankType = type;
  // The stored time outlives the window but the lists do not, so a recent time alone is not
  // enough: without a cached list the request goes out anyway. rankType must be set before this
  // line, as TimeInterval reads it.
  if (List(type) && !TimeInterval()) {
    RankData();
    return;
  }
  // Until the reply comes the window keeps what it shows; the tab pictures follow the press at once.
  if (!List(type)) RankData();
  GameNet::GameNetWorkManager* client = Client();
  if (!client) {
    engine::Log::Warning("[RankWindow] no game server client to ask for the rank list");
    return;
  }
  GameNet::CGData_Rank request;
  request.userID = PlayID;
  request.rankType = type;
  std::weak_ptr<void> life = LifeToken();
  // The tab is captured by value, since rankType may have changed by the time the request ends.
  client->SendMessage(request, [this, life, type](GameNet::RequestEnd end) {
    if (!life.expired()) Filed(type, end);
  });
}

bool RankWindow::TimeInterval() const {
  const std::string stored = engine::KeyValueStore::Default().GetString(TimeKey(rankType), "");
  const auto since = engine::LocalDateTime::Parse(stored);
  if (!since) {
    if (!stored.empty())
      engine::Log::Warningf("[RankWindow] the stored time '{}' of {} cannot be read: the list is due", stored,
                            TimeKey(rankType));
    // With no stored time the list is due, as after a fresh install.
    return true;
  }
  // Seconds become minutes: 90 seconds count as 1.5, and an age exactly equal to the interval is
  // already due.
  const double minutes = engine::Clock::Get().Now().TotalSecondsSince(*since) / 60.0;
  return minutes >= GameplayConstants::OpenRankInterval;
}

void RankWindow::GCData_RankHandler(const GameNet::GCData& _data) {
  if (const auto* reply = dynamic_cast<const GameNet::GCData_Rank*>(&_data)) arrived_ = *reply;
}

void RankWindow::Filed(int type, GameNet::RequestEnd end) {
  // A request that failed, or ended with no reply kept, changes neither the cache nor the stored
  // time, so the next opening asks again.
  if (end != GameNet::RequestEnd::Handled || !arrived_) return;
  engine::KeyValueStore::Default().SetString(TimeKey(type), engine::Clock::Get().Now().ToString());
  (type == 1 ? rankList : weekRankList) = std::move(arrived_->rankList);
  // Moving the list out leaves arrived_ set, so it is cleared here; otherwise a later completion
  // could file the emptied reply.
  arrived_.reset();
  if (type == rankType) RankData();
}

void RankWindow::RankData() {
  if (RankSwitch.size() == 2) {
    // With rankType 2 the overall tab gets picture [1] and the weekly tab picture [0].
    if (RankImage) RankImage->SetSprite(RankSwitch[rankType == 1 ? 0 : 1]);
    if (WeekRankImage) WeekRankImage->SetSprite(RankSwitch[rankType == 2 ? 0 : 1]);
  }
  const auto* list = List(rankType);
  const bool rows = list && !list->empty();
  // The notice needs a reply that came back empty; before the first reply it stays hidden.
  if (Empty) Empty->SetActive(list && list->empty());
  if (!shopSv) return;
  if (!rows) {
    // Never asked yet: keep what the list shows until the reply comes.
    if (list) shopSv->node()->SetActive(false);
    return;
  }
  shopSv->node()->SetActive(true);
  shopSv->OpenControl(ItemTemplate, static_cast<int>(list->size()), kRowHeight,
                      [this](int i, engine::Node* row) { InitItem(i, row); });
}

void RankWindow::InitItem(int index, engine::Node* itemObj) {
  const auto* list = List(rankType);
  RankItem* item = itemObj ? itemObj->GetComponent<RankItem>() : nullptr;
  // The list is looked up again for each row, so the index is checked against its present size.
  if (!list || !item || index < 0 || static_cast<size_t>(index) >= list->size()) return;
  item->GetInfo(index, (*list)[static_cast<size_t>(index)]);
}
