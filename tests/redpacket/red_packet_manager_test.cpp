// The red packet end to end against a loopback server: login, the newcomer packet, opening, the
// balance, the withdrawal form, the record, and what failures may and may not do.
#include "red_packet_fixture.hpp"
#include "support/loopback.hpp"

namespace redpacket_test {
namespace {

using korvex::RedPacketManager;
using test_support::ClosedLoopbackPort;

class RedPacket : public RedPacketFixture {
 protected:
  RedPacketServer server;
};

TEST_F(RedPacket, TheFirstLoginBringsTheNewcomerPacketWhichOpensIntoTheBalance) {
  Start();
  InitWith(server.base());
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(StepUntil([&] { return server.Count("/cash/record/v2") == 1; }));
  Run(0.1f);
  // The id, then the balance under its key; the token for the later requests; the listener told.
  EXPECT_EQ(store.GetString("PlayerId"), "4242");
  EXPECT_EQ(manager->GetPlayerId(), 4242);
  EXPECT_EQ(RedPacketManager::DeviceToken(), RedPacketServer::kToken);
  EXPECT_EQ(listener.inits, 1);
  EXPECT_EQ(listener.last.surplusTurntableNum, 5);
  EXPECT_TRUE(Shown("getAD"));
  EXPECT_FALSE(Shown("getCash"));
  // The record reply was empty: no record and no record button.
  EXPECT_FALSE(manager->lastCashRecord.has_value());
  auto seen = server.seen();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/login");
  EXPECT_TRUE(seen[0].devicetoken.empty());
  nlohmann::json login = nlohmann::json::parse(seen[0].body.substr(0, seen[0].body.size() - 4));
  EXPECT_EQ(login["device"], "android");
  EXPECT_EQ(login["realGamePackage"], "cn.idiomladder.game");
  EXPECT_EQ(login["deviceudid"], seen[0].deviceudid);
  EXPECT_EQ(seen[1].devicetoken, RedPacketServer::kToken);

  // A tap during play with the packet waiting replays the packet's flight into the entry, no query.
  manager->CheckRedPacket();
  Run(0.7f);
  EXPECT_TRUE(Shown("haveOne"));
  Save("0_found");
  Run(1.f);
  EXPECT_FALSE(Shown("haveOne"));
  EXPECT_FALSE(manager->isHaveOneAnimHavePlay);
  EXPECT_EQ(server.Count("/look/ad/v2"), 0);

  // The end of a level finds the packet; with a limit of 100 and no packet opened yet it greets the newcomer.
  manager->SetMaxCashLimit(100);
  int continued = 0;
  EXPECT_TRUE(manager->CheckRedPacketNew([&] { ++continued; }));
  // A second level end before the panels close keeps the first continuation.
  EXPECT_TRUE(manager->CheckRedPacketNew([&] { continued += 10; }));
  Run(0.6f);
  EXPECT_TRUE(Shown("waitOpen"));
  EXPECT_TRUE(Shown("mask"));
  EXPECT_EQ(TextOf("waitOpen/Desc"), RedPacketManager::kNewcomerPacketText);
  Save("1_wait_open");

  server.SetPacketFen(550);
  Tap("waitOpen/OpenButton");
  EXPECT_EQ(listener.opens, 1);
  ASSERT_TRUE(StepUntil([&] { return Shown("haveOpen") && !Shown("waitOpen"); }));
  Run(0.6f);
  EXPECT_EQ(TextOf("haveOpen/currRedNum"), "5.5元");
  EXPECT_EQ(TextOf("haveOpen/allRedNum"), "余额：5.5元");  // the balance with the packet in it
  EXPECT_EQ(TextOf("getCash/cashNum"), "5.5元");
  EXPECT_FLOAT_EQ(manager->GetPlayerMoney(), 5.5f);
  EXPECT_FLOAT_EQ(store.GetFloat("4242PlayerMoney"), 5.5f);
  EXPECT_FALSE(store.HasKey("PlayerMoney"));
  Save("2_opened");

  // Closing runs the level's continuation once; the entry now shows the balance.
  Tap("haveOpen/CloseButton");
  Run(0.5f);
  Tap("getCash");  // a closed panel is not there to tap twice
  EXPECT_EQ(continued, 11);
  Run(0.6f);
  EXPECT_TRUE(Shown("haveOpen"));
  EXPECT_FALSE(Shown("haveOpen/currRedNum"));
  EXPECT_EQ(TextOf("haveOpen/allRedNum"), "余额：5.5元");
  Save("3_balance");

  // Below the limit the withdraw button shows the tips.
  Tap("haveOpen/GetCashButton");
  Run(0.6f);
  EXPECT_TRUE(Shown("cashTips"));
  EXPECT_FALSE(Shown("fillInfo"));
  EXPECT_EQ(TextOf("cashTips/Content/LimitText"), "红包金额达到100.00元方可提现");
  Save("4_tips");
  Tap("cashTips/Content/CloseButton");
  Run(0.5f);
  EXPECT_FALSE(Shown("cashTips"));
}

TEST_F(RedPacket, ABalanceInAReplyIsTheBalanceEvenAtZeroAndAMissingOneKeepsTheStoredOne) {
  store.SetString("PlayerId", "4242");
  store.SetFloat("4242PlayerMoney", 12.5f);
  Start();
  EXPECT_EQ(TextOf("getCash/cashNum"), "12.5元");  // the stored balance from the start
  server.OmitBalances(true);
  InitWith(server.base());
  ASSERT_TRUE(LoggedIn());
  EXPECT_FLOAT_EQ(manager->playerMoney, 12.5f);
  EXPECT_EQ(TextOf("getCash/cashNum"), "12.5元");

  // Opening with a zero balance from the server: the zero stands.
  server.OmitBalances(false);
  server.SetBalanceFen(0);
  server.SetPacketFen(0);
  manager->OpenRedPacket();
  ASSERT_TRUE(
      StepUntil([&] { return server.Count("/cash/v2") == 1 && manager->lastReceiveRedTime.Ticks() > 0; }));
  EXPECT_FLOAT_EQ(manager->GetPlayerMoney(), 0.f);
  EXPECT_EQ(TextOf("getCash/cashNum"), "0元");
  EXPECT_EQ(TextOf("haveOpen/allRedNum"), "余额：0元");
}

TEST_F(RedPacket, TheFormChecksItsFieldsInOrderThenWithdrawsAndShowsTheRecord) {
  server.SetBalanceFen(3000);
  server.NoNewcomerPacket();
  Start();
  InitWith(server.base());
  ASSERT_TRUE(LoggedIn());
  Tap("getCash");
  Run(0.6f);
  // Exactly the limit opens the form: the tips promise it at 30.
  Tap("haveOpen/GetCashButton");
  Run(0.6f);
  ASSERT_TRUE(Shown("fillInfo"));
  EXPECT_FALSE(Shown("cashTips"));
  EXPECT_EQ(TextOf("fillInfo/LimitText"), "提现金额：30元");

  // A name still being composed is no name yet.
  Tap("fillInfo/nameInput");
  Field("nameInput")->SetComposition("li");
  Tap("fillInfo/SubmitButton");
  EXPECT_EQ(toasts, std::vector<std::string>{"请输入姓名"});
  // The input method shows 晓ming while 李 is already typed.
  Run(2.1f);  // the toast has risen away
  Tap("fillInfo/nameInput");
  Field("nameInput")->InsertText("李");
  Field("nameInput")->SetComposition("晓ming");
  Run(0.1f);
  EXPECT_EQ(TextOf("fillInfo/nameInput/Text"), "李晓ming");
  Save("5_form_composing");
  Field("nameInput")->InsertText("晓明");
  EXPECT_EQ(Field("nameInput")->text(), "李晓明");

  struct Step {
    const char* field;
    const char* typed;
    const char* toast;
  } steps[] = {
      {nullptr, nullptr, "请输入支付宝账号"},
      {"acountInput", "lixiaoming@mail.cn", "请输入手机号"},
      {"phoneInput", "1380013800", "请输入正确的手机号"},
  };
  for (const Step& s : steps) {
    if (s.field) Field(s.field)->InsertText(s.typed);
    Tap("fillInfo/SubmitButton");
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), s.toast);
  }
  EXPECT_EQ(toasts.size(), 4u);
  EXPECT_EQ(server.Count("/cash/trigger/v2"), 0);
  Field("phoneInput")->InsertText("0");
  Run(2.1f);
  Save("5_form");
  Tap("fillInfo/SubmitButton");
  EXPECT_TRUE(manager->isHaveSub);
  Tap("fillInfo/SubmitButton");  // locked until its reply
  ASSERT_TRUE(StepUntil([&] { return Shown("SubInfo") && manager->lastCashRecord.has_value(); }));
  Run(0.6f);
  EXPECT_FALSE(manager->isHaveSub);
  EXPECT_EQ(server.Count("/cash/trigger/v2"), 1);
  EXPECT_EQ(toasts.size(), 4u);
  // What went out: the fields in their order, as typed.
  for (const auto& r : server.seen()) {
    if (r.path != "/cash/trigger/v2") continue;
    EXPECT_EQ(
        r.body.substr(0, r.body.size() - 4),
        R"({"cashNum":30.0,"aliPayAccount":"lixiaoming@mail.cn","phoneNumber":"13800138000","realName":"李晓明"})");
  }
  // The texts show the account as typed, never as mark-up, and the balance after the withdrawal.
  EXPECT_EQ(TextOf("SubInfo/acountText"), "lixiaoming@mail.cn（已绑定）");
  EXPECT_FALSE(Find("SubInfo/acountText")->GetComponent<engine::Text>()->richText());
  EXPECT_EQ(TextOf("SubInfo/idText"), "9c1e55d24242");
  EXPECT_EQ(TextOf("haveOpen/allRedNum"), "余额：0元");
  EXPECT_EQ(TextOf("getCash/cashNum"), "0元");
  EXPECT_FLOAT_EQ(manager->GetPlayerMoney(), 0.f);
  Save("6_submitted");

  Tap("SubInfo/CloseButton");
  Run(0.5f);
  EXPECT_FALSE(Shown("SubInfo"));
  EXPECT_FALSE(Shown("fillInfo"));
  EXPECT_TRUE(Shown("haveOpen/RecordButton"));
  Tap("haveOpen/RecordButton");
  Run(0.6f);
  EXPECT_TRUE(Shown("cashRecord"));
  EXPECT_EQ(TextOf("cashRecord/recordID"), "订单号:9c1e55d24242");
  EXPECT_EQ(TextOf("cashRecord/recordDate"), "日期:2025-12-24 18:00:00");
  EXPECT_EQ(TextOf("cashRecord/recordCashNum"), "金额:30元");
  Save("7_record");
}

TEST_F(RedPacket, ARefusalShowsTheServersTipAndFreesTheForm) {
  server.SetBalanceFen(3600);
  server.Refuse("提现申请处理中，请勿重复提交");
  Start();
  InitWith(server.base());
  ASSERT_TRUE(LoggedIn());
  manager->GetCashHandler();
  manager->OpenCashTips();
  Field("nameInput")->InsertText("王芳");
  Field("acountInput")->InsertText("13900001111");
  Field("phoneInput")->InsertText("13900001111");
  manager->OnSubInfoHandle();
  ASSERT_TRUE(StepUntil([&] { return !manager->isHaveSub; }));
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], "提现申请处理中，请勿重复提交");
  ASSERT_TRUE(toast && toast->tipsText);
  EXPECT_FALSE(toast->tipsText->richText());  // the server's words are shown as they are
  EXPECT_FALSE(Shown("SubInfo"));
  EXPECT_EQ(TextOf("getCash/cashNum"), "36元");
  Run(0.5f);
  Save("8_refused");
  // A record reply without an order id is no record either.
  server.SetRecordReply(R"({"cashNum":0})");
  ASSERT_TRUE(StepUntil([&] { return server.Count("/cash/record/v2") >= 2; }));
  Run(0.2f);
  EXPECT_FALSE(manager->lastCashRecord.has_value());
  EXPECT_FALSE(Shown("haveOpen/RecordButton"));
}

TEST_F(RedPacket, TheWithdrawalLockIsReleasedByItsOwnFailureNotByAnotherOne) {
  server.SetBalanceFen(3000);
  server.NoNewcomerPacket();
  Start();
  InitWith(server.base(), 5);
  ASSERT_TRUE(LoggedIn());
  manager->GetCashHandler();
  manager->OpenCashTips();
  Field("nameInput")->InsertText("赵云");
  Field("acountInput")->InsertText("zy@mail.cn");
  Field("phoneInput")->InsertText("13712345678");
  server.Hold("/cash/trigger/v2");
  server.Fail("/cash/trigger/v2", true);
  manager->OnSubInfoHandle();
  ASSERT_TRUE(StepUntil([&] { return server.Holding(); }));

  // A background query fails meanwhile: its toast, but the withdrawal stays locked.
  server.Fail("/look/ad/v2", true);
  engine::Clock::Get().Advance(6);
  manager->CheckRedPacket();
  ASSERT_TRUE(StepUntil([&] { return !toasts.empty(); }));
  EXPECT_EQ(toasts, std::vector<std::string>{RedPacketManager::kNetworkFailText});
  EXPECT_TRUE(manager->isHaveSub);
  manager->OnSubInfoHandle();
  Run(0.1f);
  EXPECT_EQ(server.Count("/cash/trigger/v2"), 1);

  // Its own failure frees it, with the toast (the player asked, so no quiet period).
  server.Release();
  ASSERT_TRUE(StepUntil([&] { return !manager->isHaveSub; }));
  EXPECT_EQ(toasts.size(), 2u);
  EXPECT_FLOAT_EQ(manager->GetPlayerMoney(), 30.f);  // nothing applied from a failure
  server.Fail("/cash/trigger/v2", false);
  manager->OnSubInfoHandle();
  ASSERT_TRUE(StepUntil([&] { return server.Count("/cash/trigger/v2") == 2 && !manager->isHaveSub; }));
}

TEST_F(RedPacket, TheTestFormsTakeTheAddressesFromTheRemoteConfigurationAndRetry) {
  server.FailConfig(1);
  Start();
  manager->Show();
  manager->IsOpenLog(true);
  // The local list points at a closed port: the first, failed load logs in there.
  korvex::RemoteConfig local;
  local.remoteUrl = {"http://127.0.0.1:" + std::to_string(ClosedLoopbackPort())};
  manager->SetLocalRedPacketConfig(local);
  manager->SetRemoteDefaultUrl(server.base() + "/korvex/redpacket/{0}.json");
  manager->Init(&listener, true, 50, 30);
  ASSERT_TRUE(StepUntil([&] { return engine::Log::HistoryContains("远端配置读取失败，默认本地配置"); }));
  EXPECT_EQ(manager->url, local.remoteUrl[0]);
  // Five seconds on, the second load reads and the login goes to the configured server.
  Run(5.1f);
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(manager->url, server.base());
  EXPECT_TRUE(manager->configLoaded);
  auto seen = server.seen();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0].path, "GET /korvex/redpacket/test/1.1.0.json");
  EXPECT_EQ(seen[1].path, "GET /korvex/redpacket/test/1.1.0.json");
  EXPECT_EQ(seen[2].path, "/login");
}

TEST_F(RedPacket, WithoutAServerAddressTheRedPacketsStayOff) {
  Start();
  manager->Show();
  manager->Init(std::vector<std::string>{}, &listener, 50, 30);
  EXPECT_FALSE(manager->isInitialized());
  EXPECT_FALSE(Shown("getCash"));
  EXPECT_FALSE(manager->CheckRedPacketNew([] {}));
  manager->OpenRedPacket();
  Run(0.1f);
  EXPECT_TRUE(toasts.empty());
  EXPECT_EQ(server.Count("/cash/v2"), 0);
}

TEST_F(RedPacket, WithTheServerDownQueriesGiveOneToastAndNothingStoredIsLost) {
  store.SetString("PlayerId", "4242");
  store.SetFloat("4242PlayerMoney", 7.f);
  Start();
  engine::Log::ClearHistory();
  InitWith("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  // Taps during play: the login is out, so no second one; the first interval waits for a login anyway.
  for (int i = 0; i < 20; ++i) {
    manager->CheckRedPacket();
    Run(1.f / 60);
  }
  ASSERT_TRUE(StepUntil([&] { return !manager->loginPending; }));
  Run(0.1f);
  auto sent = [] {
    int n = 0;
    for (const auto& m : engine::Log::History()) n += m.text.rfind("向服务器发送", 0) == 0;
    return n;
  };
  EXPECT_EQ(sent(), 1);
  EXPECT_EQ(toasts.size(), 1u);

  // After the interval a query goes out with its login; both fail within the quiet period: one toast.
  engine::Clock::Get().Advance(31);
  manager->CheckRedPacket();
  for (int i = 0; i < 20; ++i) {
    manager->CheckRedPacket();
    Run(1.f / 60);
  }
  ASSERT_TRUE(StepUntil([&] { return !manager->loginPending; }));
  Run(0.2f);
  EXPECT_EQ(sent(), 3);
  EXPECT_EQ(toasts.size(), 2u);
  // The player's own open always says so.
  manager->OpenRedPacket();
  ASSERT_TRUE(StepUntil([&] { return toasts.size() == 3u; }));
  EXPECT_EQ(manager->playerId, 0);
  EXPECT_EQ(store.GetString("PlayerId"), "4242");
  EXPECT_FLOAT_EQ(manager->GetPlayerMoney(), 7.f);
  EXPECT_EQ(TextOf("getCash/cashNum"), "7元");
}

}  // namespace
}  // namespace redpacket_test
