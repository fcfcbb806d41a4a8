// The framing of what the game sends: the report body (short reports end in four zero bytes, long ones
// carry a big-endian length) and the messaging body of the red-packet and game servers (the payload and
// four zero bytes), laid out in the byte buffer. Each frame is read back the way a server reads it and
// must give the payload again; the byte buffer's reads, seeks and compaction are driven by the input too.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "net/byte_buffer.hpp"
#include "net/messenger.hpp"
#include "telemetry/http_report.hpp"

namespace {

// The payload of a report frame, or nothing when the frame is not one.
std::optional<std::string> ReadReport(const std::string& frame) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(frame[i]); };
  if (frame.size() >= 8 && byte(0) == 0 && byte(1) == 0) {
    const uint32_t length =
        uint32_t(byte(2)) << 24 | uint32_t(byte(3)) << 16 | uint32_t(byte(4)) << 8 | byte(5);
    if (length == frame.size() && byte(frame.size() - 2) == 0 && byte(frame.size() - 1) == 0 &&
        length - 8 >= 32764)
      return frame.substr(6, frame.size() - 8);
  }
  if (frame.size() >= 4 && frame.size() - 4 <= 32763 &&
      frame.compare(frame.size() - 4, 4, std::string(4, '\0')) == 0)
    return frame.substr(0, frame.size() - 4);
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  if (size < 2) return 0;
  // The first two bytes stretch the payload, so both sides of the long-report limit are reached.
  const size_t stretch = (size_t(data[0]) << 8 | data[1]) % 40000;
  std::string payload(fuzz::AsText(data + 2, size - 2));
  if (!payload.empty())
    while (payload.size() < stretch) payload += payload.substr(0, stretch - payload.size());

  const std::string report = KorvexGames::Net::HttpReport::Frame(payload);
  auto back = ReadReport(report);
  fuzz::Require(back.has_value() && *back == payload, "a report frame gives its payload back");
  fuzz::Require(report.size() == payload.size() + (payload.size() <= 32763 ? 4 : 8), "a report frame's size");

  const std::string message = net::Messenger::Frame(payload);
  fuzz::Require(message.size() == payload.size() + 4 && message.compare(0, payload.size(), payload) == 0 &&
                    message.compare(payload.size(), 4, std::string(4, '\0')) == 0,
                "a message body is the payload and four zero bytes");

  // The byte buffer under reads, seeks, short writes and compaction, checked against a plain model.
  net::ByteBuffer buffer;
  std::vector<uint8_t> model;
  size_t position = 0;
  for (size_t i = 2; i + 1 < size && i < 2 + 64; i += 2) {
    const uint8_t op = data[i] % 5, arg = data[i + 1];
    switch (op) {
      case 0: {  // write arg bytes of the payload (fewer when it is short)
        std::string_view piece(payload.data(), std::min<size_t>(arg, payload.size()));
        buffer.Put(piece, piece.size());
        for (size_t k = 0; k < piece.size(); ++k, ++position) {
          if (position < model.size())
            model[position] = static_cast<uint8_t>(piece[k]);
          else
            model.push_back(static_cast<uint8_t>(piece[k]));
        }
        break;
      }
      case 1: {  // read up to arg bytes
        std::vector<uint8_t> out(arg);
        const size_t got = buffer.Get(out);
        const size_t want = std::min<size_t>(arg, model.size() - position);
        fuzz::Require(got == want, "a read gives what is left, at most what was asked");
        fuzz::Require(got == 0 || std::memcmp(out.data(), model.data() + position, got) == 0,
                      "a read gives the bytes written");
        position += got;
        break;
      }
      case 2:
        buffer.SetPosition(arg);
        position = std::min<size_t>(arg, model.size());
        break;
      case 3:  // keeps the unread bytes at the front, ready for writing after them
        buffer.Compact();
        model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(position));
        position = model.size();
        break;
      case 4: {
        buffer.PutShort(arg << 8 | arg);
        for (int k = 0; k < 2; ++k, ++position) {
          if (position < model.size())
            model[position] = arg;
          else
            model.push_back(arg);
        }
        break;
      }
    }
    fuzz::Require(buffer.Position() == position && buffer.bytes() == model, "the buffer matches its model");
  }
  return 0;
}
