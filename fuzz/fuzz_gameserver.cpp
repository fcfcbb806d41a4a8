// Replies of the game server: the body read into its reply class by name, the way the game-server
// client hands them to their handlers. The first byte picks the reply class (or a name the game has no
// class for); the rest is the body as it came over the wire.
#include <string>

#include "fuzz_support.hpp"
#include "gameserver/gc_data.hpp"
#include "gameserver/gc_handler.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  if (size == 0) return 0;
  static const std::string kTypes[] = {std::string(GameNet::GCData_Rank::kName),
                                       std::string(GameNet::GCData_Turntable_Trigger_v2::kName),
                                       "GCData_Rank_Game_Pass", ""};
  const std::string& type = kTypes[data[0] % 4];
  const std::string_view body = fuzz::AsText(data + 1, size - 1);

  auto reply = KXFramework::GCHandler::Decode(type, body);
  fuzz::Require(!reply || KXFramework::GCHandler::IsKnown(type), "only a known class is read");
  if (auto* rank = dynamic_cast<GameNet::GCData_Rank*>(reply.get())) {
    for (const auto& entry : rank->rankList) (void)entry.nickname.size();
  }
  // The address of a class name made from the body (the client derives paths and reply names this way).
  const std::string name(body.substr(0, 64));
  GameNet::PathOf(GameNet::ReplyName(name));
  return 0;
}
