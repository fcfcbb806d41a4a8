// Reading the server's replies: guarded, with the balances' presence kept.
#include "redpacket/red_packet_messages.hpp"

#include <gtest/gtest.h>

namespace {

using namespace korvex;

TEST(RedPacketReplies, BalancesKeepWhetherTheServerSentThemAndBadInputReadsAsMissing) {
  struct Case {
    const char* text;
    std::optional<float> sumCash;
  } cases[] = {
      {R"({"sumCash":0})", 0.f},  // a zero balance is a balance
      {R"({"sumCash":12.5})", 12.5f},
      {R"({"sumCash":3e1})", 30.f},
      {R"({})", std::nullopt},  // missing: keep the stored one
      {R"({"sumCash":"12"})", std::nullopt},
      {R"({"sumCash":-1})", std::nullopt},
      {R"({"sumCash":null})", std::nullopt},
  };
  for (const Case& c : cases) {
    auto login = GCLogin::Parse(c.text);
    ASSERT_TRUE(login) << c.text;
    EXPECT_EQ(login->sumCash, c.sumCash) << c.text;
    auto cash = GCCash::Parse(c.text);
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->sumCash, c.sumCash) << c.text;
  }
  // Texts that are no JSON object are no reply.
  for (const char* text : {"", "TIP:稍后再试", "[1,2]", "{\"id\":", "null"}) {
    EXPECT_FALSE(GCLogin::Parse(text)) << text;
    EXPECT_FALSE(GCCashRecord::Parse(text)) << text;
  }
  // Ids out of the 32-bit range, fractions and wrong kinds read as 0; bools only from booleans.
  auto login = GCLogin::Parse(R"({"id":4294967296,"hasRedPacket":1,"surplusTurntableNum":2.5,"token":7})");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->id, 0);
  EXPECT_FALSE(login->hasRedPacket);
  EXPECT_EQ(login->surplusTurntableNum, 0);
  EXPECT_EQ(login->token, "");
  EXPECT_EQ(GCLogin::Parse(R"({"id":-1})")->id, -1);
}

TEST(RedPacketReplies, OrderNumbersAndRecordDates) {
  EXPECT_EQ(OrderNumber("9c1e55d2a7b04f3e", 4242), "9c1e55d24242");
  EXPECT_EQ(OrderNumber("abc", 7), "abc7");                                // a short id is shown whole
  EXPECT_EQ(OrderNumber("订单号码一二三四五六", 1), "订单号码一二三四1");  // cut at characters, not bytes
  EXPECT_EQ(RecordDate("1766570400000"), "2025-12-24 18:00:00");           // shown in UTC+8
  EXPECT_EQ(RecordDate("0"), "1970-01-01 08:00:00");
  for (const char* bad : {"", "abc", "12.5", "-5", " 1", "99999999999999999999"})
    EXPECT_EQ(RecordDate(bad), "—") << bad;
  auto record = GCCashRecord::Parse(R"({"cashNum":30,"createTime":"1766570400000"})");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->uuid.empty());  // no order id: the manager keeps no record
}

TEST(RedPacketRequests, FieldsGoOutInTheirOrder) {
  CGLogin login{"android", "0a1b", "1.2.0", "udid-1", "cn.fake", "cn.idiomladder.game"};
  EXPECT_EQ(login.ToJson(),
            R"({"device":"android","deviceidfa":"0a1b","appversion":"1.2.0","deviceudid":"udid-1",)"
            R"("gamePackage":"cn.fake","realGamePackage":"cn.idiomladder.game"})");
  EXPECT_EQ(CGLookAd{}.ToJson(), R"({"currentPassedID":-1})");
  CGCashTrigger trigger{30, "li\"@mail.cn", "13800138000", "李晓明"};
  EXPECT_EQ(
      trigger.ToJson(),
      R"({"cashNum":30.0,"aliPayAccount":"li\"@mail.cn","phoneNumber":"13800138000","realName":"李晓明"})");
}

}  // namespace
