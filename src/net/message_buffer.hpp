#pragma once
// Replies waiting for the main thread. Each reply is a Message: the type given when its request was sent
// (it is not read from the wire) and the whole response body. The queue has its own lock; the one
// reader (the consumer, on the main thread) takes at most one reply per frame.
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace net {

struct Message {
  std::string Type;
  std::string Payload;  // the response body, exactly as received
};

class MessageBuffer {
 public:
  bool HasBufferedMessage() const { return count_.load() > 0; }
  // The oldest reply, removed from the queue; empty when there is none.
  std::optional<Message> GetBufferedMessage();

  // Queues the body as a reply of that type; an empty body queues nothing.
  void DecodeMsg(const std::string& receiveBytes, const std::string& type);
  size_t size() const { return count_.load(); }

 private:
  mutable std::mutex mutex_;
  std::deque<Message> messageQueue_;
  std::atomic<size_t> count_{0};
};

}  // namespace net
