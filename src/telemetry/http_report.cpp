/*
 * Frames a payload as bytes and starts a POST with it; an empty address drops the report with a
 * warning.
 */
#include "telemetry/http_report.hpp"

#include "engine/core/log.hpp"
#include "net/byte_buffer.hpp"
#include "net/http_request.hpp"

namespace KorvexGames::Net {

std::string HttpReport::Frame(std::string_view payload) {
  const size_t n = payload.size();
  net::ByteBuffer body(n + 8);
  if (n + 4 < 32768) {
    body.Put(payload);
    // The explicit length is needed because a plain C string would end at the first zero.
    body.Put(std::string_view("\0\0\0\0", 4));
  } else {
    // The total counts 2 + 4 + n + 2 bytes: n = 32764 gives 32772, split into the halves 0 and
    // 0x8004.
    const uint32_t length = static_cast<uint32_t>(n + 8);
    body.PutShort(0);
    body.PutShort(static_cast<int>(length >> 16));
    body.PutShort(static_cast<int>(length & 0xffff));
    body.Put(payload);
    body.PutShort(0);
  }
  const auto& bytes = body.bytes();
  return std::string(bytes.begin(), bytes.end());
}

void HttpReport::HttpPost(const std::string& url, std::string_view payload, int timeOut) {
  if (url.empty()) {
    engine::Log::Warning("[Report] no report address; the report is dropped");
    return;
  }
  net::HTTPRequest request(url, "POST", timeOut, nullptr);
  request.postBytes = Frame(payload);
  request.Start(client_);
}

}  // namespace KorvexGames::Net
