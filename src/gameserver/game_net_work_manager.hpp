#pragma once
// The game server client: sends a request record to the chosen server address plus the path its class
// name gives, and hands each reply, one per frame, to the handler registered for its reply class.
//
// A reply whose body starts with "TIP:" is a server notice: no handler runs and the notice text goes to
// the toast. A reply the game has no class for (the level pass has none) or cannot read ends in the
// information line "Error Null" + type. A transport failure empties `message`.
//
// Each send may carry its own completion, called once on the main thread when that request is settled:
// its reply handled, a notice shown, no reply, or a failure.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "gameserver/gc_data.hpp"
#include "gameserver/gc_handler.hpp"
#include "net/messenger.hpp"

namespace GameNet {

enum class RequestEnd {
  Handled,     // the reply reached its handler (or there was none to reach)
  Notice,      // the server answered with a notice, shown as a toast
  Unreadable,  // no class for the reply, or a text that could not be read
  NoReply,     // an empty 200 or another status below 400
  Failed,      // the transport failed (time-out, refused, a status of 400 and up)
};

class GameNetWorkManager : public engine::ComponentT<GameNetWorkManager> {
 public:
  static constexpr std::string_view RESPONSE_TIP = "TIP:";
  static constexpr int kTimeOut = 5000;
  using Completion = std::function<void(RequestEnd)>;

  // The live manager; null when there is none.
  static GameNetWorkManager* Instance();

  // The toast for server notices (set by the composition root before Initialize).
  void SetNoticeToast(std::function<void(const std::string&)> toast) { toast_ = std::move(toast); }
  void Initialize();
  bool Initialized() const { return initialized_; }

  void SetUrl(const std::vector<std::string>& _balancedUrl);
  const std::string& url() const { return url_; }

  template <class T>
  void SendMessage(const T& data, Completion done = {}) {
    Send(T::kName, RequestText(data), std::move(done));
  }

  KXFramework::GCHandler& handler() { return handler_; }
  // Reply-class names of the requests sent and not yet handled.
  const std::vector<std::string>& message() const { return message_; }

  void Awake() override { Initialize(); }
  void Update() override;
  void OnDestroy() override;
  void ErrorCallBack() { message_.clear(); }

 private:
  void Send(std::string_view requestName, const std::string& json, Completion done);
  void Settle(uint64_t id, RequestEnd end);
  void Dispatch(const std::string& type, uint64_t id, const std::string& payload);

  bool initialized_ = false;
  std::string url_;
  std::vector<std::string> message_;
  KXFramework::GCHandler handler_;
  std::function<void(const std::string&)> toast_;
  uint64_t nextId_ = 1;
  std::map<uint64_t, Completion> pending_;
};

}  // namespace GameNet
