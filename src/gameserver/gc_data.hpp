#pragma once
// The game server's messages. A request derives from CGData; its class name gives both the address path
// and the name of the reply class (CGData_Rank -> /rank, answered by GCData_Rank). Requests go out as one
// JSON object of their fields in declaration order; replies are read by exact field name.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/resources/json_record.hpp"

namespace GameNet {

struct CGData {};
struct GCData {
  virtual ~GCData() = default;
};

struct CGData_Rank : CGData {
  static constexpr std::string_view kName = "CGData_Rank";
  int64_t userID = 0;
  int32_t rankType = 1;  // 1 overall, 2 this week
  JSON_FIELDS(CGData_Rank, userID, rankType)
};

struct CGData_Rank_Game_Pass : CGData {
  static constexpr std::string_view kName = "CGData_Rank_Game_Pass";
  int32_t passedID = 0;  // the level just passed
  JSON_FIELDS(CGData_Rank_Game_Pass, passedID)
};

// The wheel's draw. Plain, its text is "{}"; a paid press may carry its own `requestId`, written only
// when set, so that a resend after a failure asks for the same draw again.
struct CGData_Turntable_Trigger_v2 : CGData {
  static constexpr std::string_view kName = "CGData_Turntable_Trigger_v2";
  std::string requestId;
  static auto JsonFields() { return std::tuple<>(); }
};

struct RankEntity {
  std::string nickname;
  std::string icon;  // a decimal avatar number
  double param = 0;  // the value ranked, shown as the level
  int32_t rankType = 0;
  JSON_FIELDS(RankEntity, nickname, icon, param, rankType)
};

struct GCData_Rank : GCData {
  static constexpr std::string_view kName = "GCData_Rank";
  int32_t selfRank = 0;
  std::vector<RankEntity> rankList;
  JSON_FIELDS(GCData_Rank, selfRank, rankList)
};

struct GCData_Turntable_Trigger_v2 : GCData {
  static constexpr std::string_view kName = "GCData_Turntable_Trigger_v2";
  int32_t areaID = 0;  // the sector won, from 1
  int32_t surplusTurntableNum = 0;
  double sumCash = 0;
  JSON_FIELDS(GCData_Turntable_Trigger_v2, areaID, surplusTurntableNum, sumCash)
};

// The reply class of a request class: "CGData" becomes "GCData".
std::string ReplyName(std::string_view requestName);
// The address path of a reply class: from its first "_" on, every "_" a "/", lower case
// (GCData_Rank_Game_Pass -> /rank/game/pass).
std::string PathOf(std::string_view replyName);

// The JSON text of a request: its fields in declaration order.
template <class T>
std::string RequestText(const T& data) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  std::apply(
      [&](const auto&... field) {
        ((o[std::string(field.name)] = engine::JsonWrite(data.*(field.member))), ...);
      },
      T::JsonFields());
  return o.dump();
}

// The wheel's draw: "{}", or {"requestId":"…"} when the press has an id.
std::string RequestText(const CGData_Turntable_Trigger_v2& data);

}  // namespace GameNet
