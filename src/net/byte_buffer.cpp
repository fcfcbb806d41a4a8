/*
 * Writes and reads bytes at one shared position, so a caller that has written must move it back
 * before reading.
 */
#include "net/byte_buffer.hpp"

#include <algorithm>

namespace net {

void ByteBuffer::Put(std::string_view data, size_t length) {
  length = std::min(length, data.size());
  // Grows only past the end: with 5 bytes and position 2, putting 4 gives a length of 6 and
  // overwrites three.
  if (position_ + length > data_.size()) data_.resize(position_ + length);
  std::copy_n(reinterpret_cast<const uint8_t*>(data.data()), length, data_.begin() + position_);
  position_ += length;
}

void ByteBuffer::PutShort(int value) {
  // 0x12345 is written as 0x23, 0x45; higher bits are dropped.
  const char two[2] = {static_cast<char>((value >> 8) & 0xff), static_cast<char>(value & 0xff)};
  Put(std::string_view(two, 2));
}

size_t ByteBuffer::Get(std::vector<uint8_t>& data) {
  // The vector's size is the limit, so an empty one reads nothing.
  size_t n = std::min(data.size(), Remaining());
  std::copy_n(data_.begin() + position_, n, data.begin());
  position_ += n;
  return n;
}

void ByteBuffer::Compact() {
  if (position_ == 0) {  // nothing read yet: every byte stays, and writing goes on after them
    position_ = data_.size();
    return;
  }
  // The unread bytes are copied out first because Clear empties data_. With 5 bytes and position
  // 3, two remain and the position becomes 2.
  std::vector<uint8_t> rest(data_.begin() + position_, data_.end());
  Clear();
  if (!rest.empty()) Put(rest);
}

}  // namespace net
