#pragma once
// The messaging entry points by the names the red-packet manager and the game-server client use. Each
// is a thin accessor onto the run's Messaging service (installed by the composition root); without one,
// nothing is sent and the failure is logged.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/messenger.hpp"

namespace korvex {

class NetworkManager {
 public:
  static constexpr std::string_view CommonUtils_UDID = "__CommonUtils_UDID___";

  static void Install(net::Messenger* messenger);
  static net::Messenger* Current();

  // A fresh reply buffer; call once on the main thread before the first send.
  static void Init();
  static void SendMessage(const std::string& serverURL, const std::string& type, const std::string& payload,
                          int timeout, net::Messenger::SendOptions options = {});
  static void SendMessage(const std::string& serverURL, const std::string& type, const std::string& payload,
                          int timeout, std::shared_ptr<net::MessageBuffer> _message);
  static bool HasBufferedMessage();
  static std::optional<net::Message> GetBufferedMessage();
  // Adds a failure-notice subscriber; 0 when there is no service.
  static int AddErrorHandler(std::function<void()> handler);
  static void RemoveErrorHandler(int id);

  // The stored device id (made once, shared with GameUtils::GetUDID).
  static std::string GetUDID();
  static int64_t CurrentTimeMillis();
};

}  // namespace korvex

namespace KXFramework {

class NetworkManager {
 public:
  static void Install(net::Messenger* messenger);
  static net::Messenger* Current();

  static void Init();
  static void SendMessage(const std::string& serverURL, const std::string& type, const std::string& payload,
                          int timeout, net::Messenger::SendOptions options = {});
  static bool HasBufferedMessage();
  static std::optional<net::Message> GetBufferedMessage();
  // This copy's own notice list: replacing it leaves the red-packet one alone.
  static void SetErrorHandler(std::function<void()> handler);
};

}  // namespace KXFramework
