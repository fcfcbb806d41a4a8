/*
 * Forwards static calls to whichever messenger is installed, with one global pointer for each of
 * the two copies. Install must come first, then Init, which gives the messenger its reply buffer;
 * until both have happened Ready turns a send away with a warning. Reads without a messenger
 * report an empty queue instead of failing.
 */
#include "net/network_manager.hpp"

#include "engine/core/log.hpp"
#include "net/main_thread_dispatcher.hpp"
#include "util/game_utils.hpp"

namespace {

// Neither pointer owns its messenger: the installer must install null before destroying it.
net::Messenger* gRedPackets = nullptr;
net::Messenger* gGameServer = nullptr;
// Id of the one handler SetErrorHandler manages in the game server's notice list; 0 before the
// first is added.
int gGameServerHandler = 0;

// Gives the messenger back only if it is installed and has a buffer; otherwise logs which message
// was lost and returns null.
net::Messenger* Ready(net::Messenger* messenger, const char* copy, const std::string& type) {
  if (!messenger || !messenger->ready()) {
    engine::Log::Warning(
        fmt::format("[{}] {} not sent: the messaging library is not initialised", copy, type));
    return nullptr;
  }
  return messenger;
}

}  // namespace

namespace korvex {

void NetworkManager::Install(net::Messenger* messenger) {
  gRedPackets = messenger;
}

net::Messenger* NetworkManager::Current() {
  return gRedPackets;
}

void NetworkManager::Init() {
  // The dispatcher must exist before any worker needs it, and it can only be made on the main thread.
  if (auto* dispatcher = MainThreadDispatcher::Instance(); dispatcher && dispatcher->node())
    engine::Log::Info("MainThreadDispatcher: " + dispatcher->node()->name());
  // Calling this again discards replies that have not been read yet.
  if (gRedPackets) gRedPackets->Init();
}

void NetworkManager::SendMessage(const std::string& serverURL, const std::string& type,
                                 const std::string& payload, int timeout,
                                 net::Messenger::SendOptions options) {
  if (auto* m = Ready(gRedPackets, "korvex", type)) {
    m->SendMessage(serverURL, type, payload, timeout, std::move(options));
  } else if (options.done) {
    // A caller waiting on its completion still hears of the failure, before this call returns.
    // This path raises no failure notice, unlike a refusal inside Messenger::Send.
    options.done({net::SendOutcome::Kind::Failure, -1});
  }
}

void NetworkManager::SendMessage(const std::string& serverURL, const std::string& type,
                                 const std::string& payload, int timeout,
                                 std::shared_ptr<net::MessageBuffer> _message) {
  // Even with a buffer of its own the caller depends on Init, since Ready tests the messenger's
  // buffer. There is no completion here, so a message stopped by Ready shows only in the log.
  if (auto* m = Ready(gRedPackets, "korvex", type))
    m->SendMessage(serverURL, type, payload, timeout, _message);
}

bool NetworkManager::HasBufferedMessage() {
  return gRedPackets && gRedPackets->HasBufferedMessage();
}

std::optional<net::Message> NetworkManager::GetBufferedMessage() {
  return gRedPackets ? gRedPackets->GetBufferedMessage() : std::nullopt;
}

// Keep the id: it is what RemoveErrorHandler needs. The subscription belongs to the messenger
// installed now and does not carry over to a later one.
int NetworkManager::AddErrorHandler(std::function<void()> handler) {
  return gRedPackets ? gRedPackets->errorHandlerAction().Add(std::move(handler)) : 0;
}

void NetworkManager::RemoveErrorHandler(int id) {
  if (gRedPackets) gRedPackets->errorHandlerAction().Remove(id);
}

std::string NetworkManager::GetUDID() {
  return KorvexGames::Utils::GameUtils::GetUDID();
}

int64_t NetworkManager::CurrentTimeMillis() {
  return KorvexGames::Utils::GameUtils::CurrentTimeMillis();
}

}  // namespace korvex

namespace KXFramework {

void NetworkManager::Install(net::Messenger* messenger) {
  gGameServer = messenger;
  // The old id refers to the previous messenger's list; kept, it could remove an unrelated
  // subscriber from the new one.
  gGameServerHandler = 0;
}

net::Messenger* NetworkManager::Current() {
  return gGameServer;
}

void NetworkManager::Init() {
  if (auto* dispatcher = KorvexGames::Thread::MainThreadDispatcher::Instance();
      dispatcher && dispatcher->node())
    engine::Log::Info("MainThreadDispatcher: " + dispatcher->node()->name());
  if (gGameServer) gGameServer->Init();
}

void NetworkManager::SendMessage(const std::string& serverURL, const std::string& type,
                                 const std::string& payload, int timeout,
                                 net::Messenger::SendOptions options) {
  if (auto* m = Ready(gGameServer, "KXFramework", type)) {
    m->SendMessage(serverURL, type, payload, timeout, std::move(options));
  } else if (options.done) {
    options.done({net::SendOutcome::Kind::Failure, -1});
  }
}

bool NetworkManager::HasBufferedMessage() {
  return gGameServer && gGameServer->HasBufferedMessage();
}

std::optional<net::Message> NetworkManager::GetBufferedMessage() {
  return gGameServer ? gGameServer->GetBufferedMessage() : std::nullopt;
}

void NetworkManager::SetErrorHandler(std::function<void()> handler) {
  // Without a messenger the handler is dropped, not stored for a later Install.
  if (!gGameServer) return;
  // Removes only the handler set here before, so subscribers added directly to the list stay.
  gGameServer->errorHandlerAction().Remove(gGameServerHandler);
  gGameServerHandler = gGameServer->errorHandlerAction().Add(std::move(handler));
}

}  // namespace KXFramework
