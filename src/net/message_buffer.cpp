/*
 * A mutex-guarded first-in, first-out queue of replies, whose length is mirrored in an atomic
 * after each change so that the emptiness check takes no lock.
 */
#include "net/message_buffer.hpp"

namespace net {

std::optional<Message> MessageBuffer::GetBufferedMessage() {
  std::lock_guard lock(mutex_);
  if (messageQueue_.empty()) return std::nullopt;
  Message m = std::move(messageQueue_.front());
  messageQueue_.pop_front();
  count_ = messageQueue_.size();
  return m;
}

void MessageBuffer::DecodeMsg(const std::string& receiveBytes, const std::string& type) {
  if (receiveBytes.empty()) return;
  std::lock_guard lock(mutex_);
  messageQueue_.push_back({type, receiveBytes});
  count_ = messageQueue_.size();
}

}  // namespace net
