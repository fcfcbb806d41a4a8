/*
 * Carries one exchange from a prepared request to a simplified result. Start copies the settings
 * into the engine's request, and when the transfer ends FromTransfer reduces it to a body or an
 * error before the callback sees it.
 */
#include "net/http_request.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"

namespace net {

namespace {

HTTPResponse ResultWithText(int code, std::string content) {
  engine::Log::Info(fmt::format("Handle Http Callback, code:{} content:{}", code, content));
  HTTPResponse r;
  r.statusCode = code;
  // responseBytes stays unset, which tells this result from a 200 with an empty body.
  r.error = std::move(content);
  return r;
}

}  // namespace

HTTPRequest::HTTPRequest(std::string url, std::string method, int timeout, Callback callback)
    : url_(std::move(url)), method_(std::move(method)), timeout_(timeout), callback_(std::move(callback)) {
  // Upper case here lets Start compare with "POST" however the caller wrote it. The unsigned char
  // matters because toupper is undefined for negative values.
  std::transform(method_.begin(), method_.end(), method_.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

void HTTPRequest::AddHeader(const std::string& key, const std::string& value) {
  // Setting a name again replaces its value in place; names are compared exactly as written.
  for (auto& [name, old] : headers_) {
    if (name == key) {
      old = value;
      return;
    }
  }
  headers_.emplace_back(key, value);
}

HTTPResponse HTTPRequest::FromTransfer(const engine::HttpResponse& transfer) {
  // Status 0 means no HTTP answer arrived, so the transfer's own error is the reason. The order of
  // tests matters: 404 becomes -1 with "HTTP status 404", while 302 passes both and keeps its
  // number.
  if (transfer.status == 0) return ResultWithText(ERR_EXCEPTION, transfer.error);
  if (transfer.status >= 400)
    return ResultWithText(ERR_EXCEPTION, fmt::format("HTTP status {}", transfer.status));
  if (transfer.status != 200) return ResultWithText(static_cast<int>(transfer.status), "");
  HTTPResponse r;
  r.statusCode = 200;
  r.responseBytes = transfer.body;
  return r;
}

void HTTPRequest::Start(engine::HttpClient& client) {
  engine::HttpRequest request;
  request.method = method_;
  request.url = url_;
  request.headers = headers_;
  // A body set on any other method is not sent.
  if (method_ == "POST" && postBytes) request.body = *postBytes;
  request.timeoutMs = timeout_;
  request.followRedirects = false;
  request.maxBodyBytes = kMaxReplyBytes;
  // The callback is moved out, which is why a request serves once. The lambda does not hold this
  // object, so the request may be destroyed before the transfer ends.
  client.Send(std::move(request), [callback = std::move(callback_)](engine::HttpResponse transfer) {
    HTTPResponse response = FromTransfer(transfer);
    if (callback) callback(response);
  });
}

}  // namespace net
