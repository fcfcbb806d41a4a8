/*
 * Sends a message as one POST and brings the result back to the main thread. Send checks the
 * buffer, the inbox and, for personal data, the address, then starts the request; its callback
 * only posts a closure to the inbox. That closure queues the reply and then runs the finish step
 * shared with refused sends, which raises the failure notices and calls the send's own completion.
 */
#include "net/messenger.hpp"

#include <arpa/inet.h>

#include "engine/core/log.hpp"
#include "net/byte_buffer.hpp"
#include "net/http_request.hpp"

namespace net {

// Kept apart from Messenger so that a late completion can test through a weak pointer whether the
// messenger still exists.
struct Messenger::State {
  DelegateList<> errors;
};

Messenger::Messenger(MessengerSettings settings, engine::HttpClient& client)
    : settings_(std::move(settings)), client_(client), state_(std::make_shared<State>()) {}

Messenger::~Messenger() = default;

void Messenger::Init() {
  // Requests already in flight hold the old buffer, so their replies never reach the new one.
  buffer_ = std::make_shared<MessageBuffer>();
}

DelegateList<>& Messenger::errorHandlerAction() {
  return state_->errors;
}

void Messenger::ErrorCallBack() {
  if (!state_->errors.empty()) state_->errors.Invoke();
}

std::string Messenger::Frame(const std::string& payload) {
  ByteBuffer body(payload.size() + 4);
  body.Put(payload);
  // The explicit length is needed: without it the view would stop at the first zero and add
  // nothing. A payload of 2 bytes gives a body of 6.
  body.Put(std::string_view("\0\0\0\0", 4));
  const auto& bytes = body.bytes();
  return std::string(bytes.begin(), bytes.end());
}

bool Messenger::IsLoopback(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  std::string_view rest = std::string_view(url).substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // Whatever precedes the last '@' is user information, not the host: "localhost@other:80" must
  // yield "other".
  if (size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  std::string_view host;
  if (rest.starts_with("[")) {
    // For "[::1]:80" the ']' is at 4, so 3 characters from index 1 give "::1". Without a ']' the
    // host is empty and the address is not loopback.
    host = rest.substr(1, rest.find(']') == std::string_view::npos ? 0 : rest.find(']') - 1);
  } else {
    host = rest.substr(0, rest.find(':'));
  }
  if (host == "localhost" || host == "::1") return true;
  in_addr v4{};
  return inet_pton(AF_INET, std::string(host).c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

void Messenger::SendMessage(const std::string& serverURL, const std::string& type, const std::string& payload,
                            int timeout, SendOptions options) {
  Send(serverURL, type, payload, timeout, buffer_, std::move(options));
}

void Messenger::SendMessage(const std::string& serverURL, const std::string& type, const std::string& payload,
                            int timeout, std::shared_ptr<MessageBuffer> buffer) {
  Send(serverURL, type, payload, timeout, std::move(buffer), {});
}

void Messenger::Send(const std::string& serverURL, const std::string& type, const std::string& payload,
                     int timeout, std::shared_ptr<MessageBuffer> buffer, SendOptions options) {
  std::shared_ptr<ActionInbox> inbox = settings_.inbox ? settings_.inbox() : nullptr;
  std::weak_ptr<State> alive = state_;
  // Copied, because the finish step may run after the messenger and its settings are gone.
  const bool notices = settings_.raisesNotices;
  // Runs on the main thread once the request has finished, however it ended.
  auto finish = [alive, notices, done = std::move(options.done)](SendOutcome outcome) {
    auto state = alive.lock();
    if (!state) return;
    if (outcome.kind == SendOutcome::Kind::Failure && notices && !state->errors.empty())
      state->errors.Invoke();
    if (done) done(outcome);
  };

  std::string refusal;
  if (!buffer)
    refusal = "the library is not initialised";
  else if (!inbox)
    refusal = "there is no main-thread dispatcher";
  else if (options.personalData && !serverURL.starts_with("https://") && !IsLoopback(serverURL))
    refusal = "personal data is only sent over https";
  if (!refusal.empty()) {
    engine::Log::Warning(fmt::format("[{}] {} not sent: {}", settings_.name, type, refusal));
    // Runs before Send returns, so a caller's completion must cope with being called from inside
    // its own SendMessage.
    finish({SendOutcome::Kind::Failure, HTTPRequest::ERR_EXCEPTION});
    return;
  }

  auto callback = [inbox, buffer, type, finish](const HTTPResponse& response) {
    // On a worker: hand the result to the main thread, touching only shared state.
    inbox->Post([buffer, type, finish, response] {
      SendOutcome outcome;
      outcome.statusCode = response.statusCode;
      if (response.statusCode == HTTPRequest::ERR_EXCEPTION) {
        outcome.kind = SendOutcome::Kind::Failure;
      } else if (response.responseBytes && !response.responseBytes->empty()) {
        // Queued before the finish step, so the completion can already find the reply in the
        // buffer.
        buffer->DecodeMsg(*response.responseBytes, type);
        outcome.kind = SendOutcome::Kind::Reply;
      } else {
        outcome.kind = SendOutcome::Kind::NoReply;
      }
      finish(outcome);
    });
  };
  HTTPRequest request(serverURL, "POST", timeout, std::move(callback));
  request.AddHeader("gamePackage", settings_.gamePackage ? settings_.gamePackage() : std::string());
  request.AddHeader("deviceudid", settings_.deviceUdid ? settings_.deviceUdid() : std::string());
  if (settings_.deviceToken) {
    // An empty token leaves the header out, whereas the two headers above are sent even when
    // empty.
    if (std::string token = settings_.deviceToken(); !token.empty()) request.AddHeader("devicetoken", token);
  }
  request.postBytes = Frame(payload);
  request.Start(client_);
}

}  // namespace net
