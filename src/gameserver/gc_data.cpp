/*
 * Derives reply names and URL paths from request class names, and writes a request record as JSON
 * text.
 */
#include "gameserver/gc_data.hpp"

#include <algorithm>
#include <cctype>

namespace GameNet {

std::string ReplyName(std::string_view requestName) {
  std::string name(requestName);
  // Replaces the first match only; a name without "CGData" comes back unchanged.
  if (size_t at = name.find("CGData"); at != std::string::npos) name.replace(at, 6, "GCData");
  return name;
}

std::string PathOf(std::string_view replyName) {
  size_t first = replyName.find('_');
  if (first == std::string_view::npos) return {};
  // Keeps the first underscore, which becomes the leading slash: "GCData_Turntable_Trigger_v2"
  // gives "/turntable/trigger/v2".
  std::string path(replyName.substr(first));
  std::replace(path.begin(), path.end(), '_', '/');
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return path;
}

std::string RequestText(const CGData_Turntable_Trigger_v2& data) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  // An empty id is left out, so the text is then just "{}".
  if (!data.requestId.empty()) o["requestId"] = data.requestId;
  return o.dump();
}

}  // namespace GameNet
