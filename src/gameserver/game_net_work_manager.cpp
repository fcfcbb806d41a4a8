/*
 * Sends requests to the game server and matches each reply to the request that caused it. Send
 * numbers the request, stores its completion in pending_ and passes the number along in the reply
 * type. Update takes one buffered reply per frame, splits the number off and gives the reply to
 * Dispatch. Both Dispatch and the send outcome end in Settle. Initialize must succeed first, since
 * it sets up NetworkManager.
 */
#include "gameserver/game_net_work_manager.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/random.hpp"
#include "net/network_manager.hpp"

namespace GameNet {

namespace {

GameNetWorkManager* gInstance = nullptr;
// Lets Instance return null once the manager's life has ended, even if gInstance still holds its
// old address.
std::weak_ptr<void> gInstanceLife;

// The reply type carries the request's number after a '#', so a reply finds its request again.
std::string Tagged(const std::string& type, uint64_t id) {
  return type + "#" + std::to_string(id);
}

std::pair<std::string, uint64_t> Untagged(const std::string& tagged) {
  size_t hash = tagged.rfind('#');
  // Searches from the end, so a '#' inside the type itself does no harm: "A#B#7" gives "A#B" and
  // 7. Untagged text gets 0, which matches no request because nextId_ starts at 1.
  if (hash == std::string::npos) return {tagged, 0};
  return {tagged.substr(0, hash), std::strtoull(tagged.c_str() + hash + 1, nullptr, 10)};
}

}  // namespace

GameNetWorkManager* GameNetWorkManager::Instance() {
  return gInstanceLife.expired() ? nullptr : gInstance;
}

void GameNetWorkManager::Initialize() {
  if (initialized_) return;
  // The first live manager stays; a later one destroys its own node and remains uninitialized.
  if (GameNetWorkManager* live = Instance(); live && live != this) {
    engine::Log::Warning("tow manager is exists delete the second");
    if (node()) node()->Destroy();
    return;
  }
  gInstance = this;
  gInstanceLife = LifeToken();
  KXFramework::NetworkManager::Init();
  // NetworkManager keeps this handler and may call it after the manager is gone, so the life token
  // is tested before this is used.
  KXFramework::NetworkManager::SetErrorHandler([life = LifeToken(), this] {
    if (!life.expired()) ErrorCallBack();
  });
  initialized_ = true;
}

void GameNetWorkManager::OnDestroy() {
  // A rejected second manager also gets here; the test keeps it from clearing the first one's
  // registration.
  if (gInstance == this) {
    gInstance = nullptr;
    gInstanceLife.reset();
  }
}

void GameNetWorkManager::SetUrl(const std::vector<std::string>& _balancedUrl) {
  // An empty list keeps the address chosen before.
  if (_balancedUrl.empty()) return;
  url_ = _balancedUrl[engine::Random::Range(0, static_cast<int>(_balancedUrl.size()))];
}

void GameNetWorkManager::Send(std::string_view requestName, const std::string& json, Completion done) {
  const std::string text = ReplyName(requestName);
  const std::string path = PathOf(text);
  // Stored without the number, so two requests of the same class give two equal entries.
  message_.push_back(text);
  const uint64_t id = nextId_++;
  if (done) pending_.emplace(id, std::move(done));
  net::SendOptions options;
  // May run after the manager has been destroyed, hence the token. Only the id is captured; the
  // completion itself waits in pending_.
  options.done = [life = LifeToken(), this, id](const net::SendOutcome& outcome) {
    if (life.expired()) return;
    if (outcome.kind == net::SendOutcome::Kind::Failure) Settle(id, RequestEnd::Failed);
    if (outcome.kind == net::SendOutcome::Kind::NoReply) Settle(id, RequestEnd::NoReply);
    // A reply settles its request when it is dispatched.
  };
  KXFramework::NetworkManager::SendMessage(url_ + path, Tagged(text, id), json, kTimeOut, std::move(options));
}

void GameNetWorkManager::Settle(uint64_t id, RequestEnd end) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  // Moved out and erased before the call: a second Settle for the same id finds nothing, and the
  // completion may itself send a new request without disturbing this entry.
  Completion done = std::move(it->second);
  pending_.erase(it);
  done(end);
}

void GameNetWorkManager::Update() {
  if (!KXFramework::NetworkManager::HasBufferedMessage()) return;
  auto reply = KXFramework::NetworkManager::GetBufferedMessage();
  if (!reply) return;
  auto [type, id] = Untagged(reply->Type);
  Dispatch(type, id, reply->Payload);
}

void GameNetWorkManager::Dispatch(const std::string& type, uint64_t id, const std::string& payload) {
  if (payload.empty()) {
    engine::Log::Info("Error Null" + type);
    Settle(id, RequestEnd::Unreadable);
    return;
  }
  // Tested before decoding, because a notice is plain text and not a record.
  if (std::string_view(payload).starts_with(RESPONSE_TIP)) {
    std::string notice = payload.substr(RESPONSE_TIP.size());
    // Cuts trailing zero bytes, line ends and spaces, so "TIP:Full\n" shows "Full". If nothing
    // remains there is no toast, but the request still ends as Notice.
    while (!notice.empty() && (notice.back() == '\0' || notice.back() == '\n' || notice.back() == ' '))
      notice.pop_back();
    if (toast_ && !notice.empty()) toast_(notice);
    Settle(id, RequestEnd::Notice);
    return;
  }
  std::unique_ptr<GCData> record = KXFramework::GCHandler::Decode(type, payload);
  if (!record) {
    // The level pass has no reply class: that is expected, so this stays an information line.
    engine::Log::Info("Error Null" + type);
    Settle(id, RequestEnd::Unreadable);
    return;
  }
  if (handler_.HasHandler(type)) {
    auto it = std::find(message_.begin(), message_.end(), type);
    // Removes one entry only, so other outstanding requests of the same class stay listed.
    if (it != message_.end()) message_.erase(it);
    handler_.Handler(type, *record);
  }
  // Comes after the handler, so the completion sees the handler's effects.
  Settle(id, RequestEnd::Handled);
}

}  // namespace GameNet
