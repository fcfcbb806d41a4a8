#pragma once
// The red-packet server's commands and replies. A request is one JSON object of its fields in the
// order below; the command path is the last part of the address and the type of the reply.
//
// Replies are read with guards: a text that is not a JSON object is no reply at all (nullopt), a key
// of the wrong kind reads as missing, and the balances keep whether the server sent them, because a
// balance the server sent is the balance, 0 included, while a missing one leaves the stored one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

namespace path {
inline constexpr std::string_view kLogin = "login";
inline constexpr std::string_view kLookAd = "look/ad/v2";
inline constexpr std::string_view kCash = "cash/v2";
inline constexpr std::string_view kCashTrigger = "cash/trigger/v2";
inline constexpr std::string_view kCashRecord = "cash/record/v2";
inline constexpr std::string_view kGamePass = "game/pass/v2";
}  // namespace path

struct CGLogin {
  std::string device, deviceidfa, appversion, deviceudid, gamePackage, realGamePackage;
  std::string ToJson() const;
};
struct CGLookAd {
  int currentPassedID = -1;
  std::string ToJson() const;
};
struct CGCashTrigger {
  float cashNum = 0;
  std::string aliPayAccount, phoneNumber, realName;
  std::string ToJson() const;
};

struct GCLogin {
  int id = 0;
  bool hasRedPacket = false;
  std::optional<float> sumCash;
  int maxPassedID = 0;
  int surplusTurntableNum = 0;
  std::string token;  // our server's device token, sent back as the "devicetoken" header
  static std::optional<GCLogin> Parse(std::string_view text);
};
struct GCLookAd {
  bool hasRedPacket = false;
  static std::optional<GCLookAd> Parse(std::string_view text);
};
struct GCCash {
  float redMoney = 0;
  std::optional<float> sumCash;
  bool hasRedPacket = false;
  bool isIndulge = false;
  static std::optional<GCCash> Parse(std::string_view text);
};
struct GCCashTrigger {
  bool isCash = false;
  std::optional<float> surplusCash;
  std::string uuid;
  std::string TIP;
  static std::optional<GCCashTrigger> Parse(std::string_view text);
};
struct GCCashRecord {
  std::string uuid;  // empty: the player has no withdrawal on record
  int cashNum = 0;
  std::string createTime;  // decimal UTC milliseconds
  static std::optional<GCCashRecord> Parse(std::string_view text);
};

// The red-packet server addresses of the remote configuration file ("korvex/redpacket/1.1.0.json").
struct RemoteConfig {
  std::vector<std::string> remoteUrl;
  int getCashLimit = 0;  // carried in the file, not used
  // nullopt unless the text is an object whose "remoteUrl" is a list of texts with at least one address.
  static std::optional<RemoteConfig> Parse(std::string_view text);
  std::string ToJson() const;
};

// The last withdrawal as the record panel shows it.
struct CashRecord {
  std::string cashID;
  std::string cashDate;
  int cashNum = 0;
};

// The order number shown: the first 8 characters of the server's order id (all of a shorter one)
// followed by the player id.
std::string OrderNumber(std::string_view uuid, int playerId);
// The record's date: the server's UTC milliseconds shown in UTC+8 ("2026-12-24 19:05:00"); "—" for a
// text that is not a whole decimal number of milliseconds in range.
std::string RecordDate(std::string_view createTime);

}  // namespace korvex
