#pragma once
// The messaging service of a run: one HTTP client and the two message copies, each with its own reply
// buffer and failure notices:
//   redPackets()  "gamePackage" = the package the red-packet manager reports (fake or real)
//   gameServer()  "gamePackage" = the app's own package id
// Both send "deviceudid" (the stored device id) and, once our server issued one, "devicetoken".
// The composition root makes it once and installs it behind korvex::NetworkManager and
// KXFramework::NetworkManager; destroying it drops every request in flight first.
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http_client.hpp"
#include "net/messenger.hpp"

namespace net {

struct MessagingSettings {
  std::string redPacketPackage;  // AppConfig.GetFakeOrRealApplicationID()
  std::string gamePackage;       // the real package id
  std::function<std::string()> deviceUdid;
  std::function<std::string()> deviceToken;
  std::string caFile;  // extra trust anchors (tests); empty for the system's
};

class Messaging {
 public:
  explicit Messaging(MessagingSettings settings);
  ~Messaging();
  Messaging(const Messaging&) = delete;
  Messaging& operator=(const Messaging&) = delete;

  Messenger& redPackets() { return *redPackets_; }
  Messenger& gameServer() { return *gameServer_; }
  engine::HttpClient& client() { return *client_; }

 private:
  std::unique_ptr<engine::HttpClient> client_;
  std::unique_ptr<Messenger> redPackets_;
  std::unique_ptr<Messenger> gameServer_;
};

}  // namespace net
