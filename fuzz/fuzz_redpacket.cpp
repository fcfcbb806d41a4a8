// Replies of the red-packet server: the body read by the reply type of its request, the way the
// red-packet manager reads them. The first byte picks the reply type; the rest is the body as it came.
#include <string>

#include "fuzz_support.hpp"
#include "redpacket/red_packet_messages.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view body = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      korvex::GCLogin::Parse(body);
      break;
    case 1:
      korvex::GCLookAd::Parse(body);
      break;
    case 2:
      korvex::GCCash::Parse(body);
      break;
    case 3:
      korvex::GCCashTrigger::Parse(body);
      break;
    case 4:
      korvex::GCCashRecord::Parse(body);
      break;
    default:
      korvex::RemoteConfig::Parse(body);
  }
  return 0;
}
