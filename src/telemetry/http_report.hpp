#pragma once
// The report channels' transport: one POST per report, the body framed by the length rule below, no
// extra headers, the reply ignored, nothing retried and no failure notice.
//
//   n payload bytes, n <= 32763:  the payload, then 00 00 00 00                     (n + 4 bytes)
//   n >= 32764:                   00 00, n + 8 as a big-endian uint32, the payload, 00 00   (n + 8)
#include <string>
#include <string_view>

namespace engine {
class HttpClient;
}

namespace KorvexGames::Net {

class HttpReport {
 public:
  static constexpr int kDefaultTimeOut = 5000;

  explicit HttpReport(engine::HttpClient& client) : client_(client) {}
  virtual ~HttpReport() = default;

  std::string severUrl;
  int timeOut = kDefaultTimeOut;

  // Queues the report on the client's workers and returns at once.
  void HttpPost(const std::string& url, std::string_view payload, int timeOut);

  static std::string Frame(std::string_view payload);

 private:
  engine::HttpClient& client_;
};

}  // namespace KorvexGames::Net
