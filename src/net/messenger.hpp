#pragma once
// The messaging library's one implementation: a message is one POST of a JSON text (followed by four
// zero bytes) with the "gamePackage" and "deviceudid" headers; the reply is the whole body of a 200,
// queued on the main thread for its consumer, who takes one per frame.
//
// Each copy (red packets, game server) is one Messenger with its own reply buffer and its own failure
// notice list. On top of the notice list, which carries no request, every send may carry its own
// completion, called on the main thread once that request has finished, so a caller can tie success
// and failure to the request it sent.
//
// Lifetime: requests hold only shared state (the reply buffer, the dispatcher's inbox and a weak handle
// on this messenger); a reply that arrives after the messenger or the dispatcher is gone is dropped.
// The messenger does not own the HTTP client; destroy the client first (it drops what is in flight).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_client.hpp"
#include "net/action_inbox.hpp"
#include "net/message_buffer.hpp"
#include "util/delegate_list.hpp"

namespace net {

struct MessengerSettings {
  std::string name;  // for the log: "korvex", "KXFramework"
  // Header values, read on the main thread at each send.
  std::function<std::string()> gamePackage;
  std::function<std::string()> deviceUdid;
  // Sent as "devicetoken" when it gives a non-empty text (the token our server issued at login).
  std::function<std::string()> deviceToken;
  // The dispatcher's queue, taken on the main thread at each send.
  std::function<std::shared_ptr<ActionInbox>()> inbox;
  // Whether a failure raises the notice list.
  bool raisesNotices = true;
};

// How one request ended, as its completion sees it.
struct SendOutcome {
  enum class Kind {
    Reply,    // a 200 with a body: the reply is in the buffer
    NoReply,  // a 200 without a body, or another status below 400: nothing queued, no notice
    Failure,  // refused before sending, transfer failure, time-out, a status of 400 and up
  };
  Kind kind = Kind::Failure;
  int statusCode = -1;
  bool ok() const { return kind == Kind::Reply; }
};

// How one send is made.
struct SendOptions {
  // The payload carries personal data: refused to any address that is neither https nor loopback.
  bool personalData = false;
  std::function<void(const SendOutcome&)> done;
};

class Messenger {
 public:
  using Completion = std::function<void(const SendOutcome&)>;

  Messenger(MessengerSettings settings, engine::HttpClient& client);
  ~Messenger();
  Messenger(const Messenger&) = delete;
  Messenger& operator=(const Messenger&) = delete;

  // A fresh reply buffer (replies still in the old one are lost).
  void Init();
  bool ready() const { return buffer_ != nullptr; }

  using SendOptions = net::SendOptions;
  // Main thread. The reply (if any) goes to this messenger's buffer, or to `buffer` when given.
  void SendMessage(const std::string& serverURL, const std::string& type, const std::string& payload,
                   int timeout, SendOptions options = {});
  void SendMessage(const std::string& serverURL, const std::string& type, const std::string& payload,
                   int timeout, std::shared_ptr<MessageBuffer> buffer);

  bool HasBufferedMessage() const { return buffer_ && buffer_->HasBufferedMessage(); }
  std::optional<Message> GetBufferedMessage() {
    return buffer_ ? buffer_->GetBufferedMessage() : std::nullopt;
  }

  // The failure notice subscribers, called in order on the main thread by ErrorCallBack.
  DelegateList<>& errorHandlerAction();
  void ErrorCallBack();

  // The request body: the payload followed by four zero bytes.
  static std::string Frame(const std::string& payload);
  // http(s) address whose host is 127.0.0.0/8, ::1 or localhost.
  static bool IsLoopback(const std::string& url);

 private:
  struct State;
  void Send(const std::string& serverURL, const std::string& type, const std::string& payload, int timeout,
            std::shared_ptr<MessageBuffer> buffer, SendOptions options);

  MessengerSettings settings_;
  engine::HttpClient& client_;
  std::shared_ptr<MessageBuffer> buffer_;
  std::shared_ptr<State> state_;
};

}  // namespace net
