/*
 * Writes the red-packet commands as JSON text and reads the server's replies back into structs.
 * Each Parse starts with ParseObject, then takes its fields through the Read helpers, which give
 * false, 0, an empty string or nullopt for a key that is missing or of the wrong kind.
 * RemoteConfig is stricter and also refuses a list without a usable address. The two functions at
 * the end format the order number and date of a withdrawal. No state is kept between calls.
 */
#include "redpacket/red_packet_messages.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/local_date_time.hpp"
#include "util/text_format.hpp"

namespace korvex {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

std::optional<Json> ParseObject(std::string_view text) {
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // next, instead of throwing out of Parse.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

bool ReadBool(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

std::optional<double> ReadNumber(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  double v = it->get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// A 32-bit integer, or 0 for a missing key, a fraction or a value out of range.
int ReadInt(const Json& j, const char* key) {
  auto it = j.find(key);
  // A number written with a decimal point is not an integer here, so 5.0 gives 0 just as 5.5 does.
  if (it == j.end() || !it->is_number_integer()) return 0;
  int64_t v = it->get<int64_t>();
  // Above the int64_t range the read before this wraps, and the result could pass the range test
  // below: 18446744073709551615 would become -1. Testing the unsigned value first gives 0.
  if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
    return 0;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int>(v);
}

// A balance in yuan: present only when it is a number, not negative and representable.
std::optional<float> ReadMoney(const Json& j, const char* key) {
  auto v = ReadNumber(j, key);
  if (!v || *v < 0 || *v > 1e9) return std::nullopt;
  return static_cast<float>(*v);
}

std::string ReadString(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string CGLogin::ToJson() const {
  Ordered j;
  // The ordered type keeps insertion order, so the order of these assignments is the order of the
  // fields sent.
  j["device"] = device;
  j["deviceidfa"] = deviceidfa;
  j["appversion"] = appversion;
  j["deviceudid"] = deviceudid;
  j["gamePackage"] = gamePackage;
  j["realGamePackage"] = realGamePackage;
  // With the replace handler, invalid UTF-8 in a field becomes U+FFFD; the default handler would
  // make dump throw.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string CGLookAd::ToJson() const {
  Ordered j;
  j["currentPassedID"] = currentPassedID;
  return j.dump();
}

std::string CGCashTrigger::ToJson() const {
  Ordered j;
  j["cashNum"] = cashNum;
  j["aliPayAccount"] = aliPayAccount;
  j["phoneNumber"] = phoneNumber;
  j["realName"] = realName;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<GCLogin> GCLogin::Parse(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  GCLogin r;
  r.id = ReadInt(*j, "id");
  r.hasRedPacket = ReadBool(*j, "hasRedPacket");
  r.sumCash = ReadMoney(*j, "sumCash");
  r.maxPassedID = ReadInt(*j, "maxPassedID");
  r.surplusTurntableNum = ReadInt(*j, "surplusTurntableNum");
  r.token = ReadString(*j, "token");
  return r;
}

std::optional<GCLookAd> GCLookAd::Parse(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  return GCLookAd{ReadBool(*j, "hasRedPacket")};
}

std::optional<GCCash> GCCash::Parse(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  GCCash r;
  // Unlike sumCash, a missing or refused redMoney becomes 0, so the caller cannot tell it from a
  // sent 0.
  r.redMoney = ReadMoney(*j, "redMoney").value_or(0.f);
  r.sumCash = ReadMoney(*j, "sumCash");
  r.hasRedPacket = ReadBool(*j, "hasRedPacket");
  r.isIndulge = ReadBool(*j, "isIndulge");
  return r;
}

std::optional<GCCashTrigger> GCCashTrigger::Parse(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  GCCashTrigger r;
  r.isCash = ReadBool(*j, "isCash");
  r.surplusCash = ReadMoney(*j, "surplusCash");
  r.uuid = ReadString(*j, "uuid");
  r.TIP = ReadString(*j, "TIP");
  return r;
}

std::optional<GCCashRecord> GCCashRecord::Parse(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  GCCashRecord r;
  r.uuid = ReadString(*j, "uuid");
  r.cashNum = ReadInt(*j, "cashNum");
  r.createTime = ReadString(*j, "createTime");
  return r;
}

std::optional<RemoteConfig> RemoteConfig::Parse(std::string_view text) {
  auto j = ParseObject(text);
  if (!j) return std::nullopt;
  auto it = j->find("remoteUrl");
  if (it == j->end() || !it->is_array()) return std::nullopt;
  RemoteConfig r;
  // Entries that are empty or not strings are dropped one by one: ["", 5, "a"] still yields the
  // single address "a".
  for (const auto& u : *it)
    if (u.is_string() && !u.get<std::string>().empty()) r.remoteUrl.push_back(u.get<std::string>());
  if (r.remoteUrl.empty()) return std::nullopt;
  r.getCashLimit = ReadInt(*j, "getCashLimit");
  return r;
}

std::string RemoteConfig::ToJson() const {
  Ordered j;
  j["remoteUrl"] = remoteUrl;
  j["getCashLimit"] = getCashLimit;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string OrderNumber(std::string_view uuid, int playerId) {
  // Cut at a character boundary: an order id is ASCII from our server, but never split a UTF-8 sequence.
  size_t cut = 0, chars = 0;
  // Each pass takes one lead byte and its continuation bytes, so a multi-byte character counts
  // once. With player 42, "abcdefghij" gives "abcdefgh42" and "abc" gives "abc42".
  while (cut < uuid.size() && chars < 8) {
    ++cut;
    while (cut < uuid.size() && (static_cast<unsigned char>(uuid[cut]) & 0xC0) == 0x80) ++cut;
    ++chars;
  }
  return std::string(uuid.substr(0, cut)) + std::to_string(playerId);
}

std::string RecordDate(std::string_view createTime) {
  int64_t ms = 0;
  // from_chars stops at the first non-digit without an error, so "123abc" is caught only by
  // comparing end below; an overflow shows in ec.
  auto [end, ec] = std::from_chars(createTime.data(), createTime.data() + createTime.size(), ms);
  constexpr int64_t kMaxMs = 250'000'000'000'000;  // past year 9000: no real order
  if (createTime.empty() || ec != std::errc() || end != createTime.data() + createTime.size() || ms < 0 ||
      ms > kMaxMs)
    return "—";
  // Starting at hour 8 builds the UTC+8 shift into the epoch: "0" gives "1970-01-01 08:00:00". The
  // cap above stays below 2^53, so the cast to double is exact.
  engine::LocalDateTime t = engine::LocalDateTime(1970, 1, 1, 8).AddMilliseconds(static_cast<double>(ms));
  return Format("{0}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                t.Second());
}

}  // namespace korvex
