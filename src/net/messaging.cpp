/*
 * Builds one HTTP client and two messengers that share it but differ in name, package header and
 * dispatcher inbox, then puts each behind its static entry point.
 */
#include "net/messaging.hpp"

#include "net/main_thread_dispatcher.hpp"
#include "net/network_manager.hpp"

namespace net {

namespace {

// Looks the dispatcher up anew at each send; a null inbox makes Messenger::Send refuse the
// message.
template <class Dispatcher>
std::shared_ptr<ActionInbox> InboxOf() {
  Dispatcher* dispatcher = Dispatcher::Instance();
  return dispatcher ? dispatcher->Inbox() : nullptr;
}

}  // namespace

Messaging::Messaging(MessagingSettings settings) : client_(std::make_unique<engine::HttpClient>()) {
  if (!settings.caFile.empty()) client_->SetCaFile(settings.caFile);
  MessengerSettings red;
  red.name = "korvex";
  red.gamePackage = [package = settings.redPacketPackage] { return package; };
  red.deviceUdid = settings.deviceUdid;
  red.deviceToken = settings.deviceToken;
  red.inbox = &InboxOf<korvex::MainThreadDispatcher>;
  // The copy must be taken before `red` is moved from below.
  MessengerSettings game = red;
  game.name = "KXFramework";
  game.gamePackage = [package = settings.gamePackage] { return package; };
  game.inbox = &InboxOf<KorvexGames::Thread::MainThreadDispatcher>;
  redPackets_ = std::make_unique<Messenger>(std::move(red), *client_);
  gameServer_ = std::make_unique<Messenger>(std::move(game), *client_);
  korvex::NetworkManager::Install(redPackets_.get());
  KXFramework::NetworkManager::Install(gameServer_.get());
}

Messaging::~Messaging() {
  korvex::NetworkManager::Install(nullptr);
  KXFramework::NetworkManager::Install(nullptr);
  // Left to member order, the client would be destroyed last, after the messengers its requests
  // came from.
  client_.reset();  // aborts what is in flight; no completion runs after this
}

}  // namespace net
