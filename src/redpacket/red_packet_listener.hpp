#pragma once
// What the game decides around a red packet: how a waiting packet is opened (at once, or after a
// rewarded video) and what follows a login. The integration implements it; the manager holds it
// without owning it.
namespace korvex {

struct GCLogin;

class RedPacketListener {
 public:
  virtual ~RedPacketListener() = default;
  // The player asked to open the waiting packet; the listener calls OpenRedPacket when it may open.
  virtual void onOpen() = 0;
  // A login reply arrived (the player id is stored by now).
  virtual void onInitSuccess(const GCLogin& _gcLogin) = 0;
};

}  // namespace korvex
