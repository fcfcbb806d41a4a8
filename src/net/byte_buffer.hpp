#pragma once
// A growable byte buffer with one read/write position, used to lay out request bodies.
//
//   ByteBuffer b(payload.size() + 4);
//   b.Put(payload);           // writes at the position and moves it on
//   b.Flip();                 // back to 0 for reading
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class ByteBuffer {
 public:
  explicit ByteBuffer(size_t capacity = 0) { data_.reserve(capacity); }

  // Writes the bytes at the position (overwriting or growing) and moves the position past them.
  void Put(std::string_view data) { Put(data, data.size()); }
  void Put(std::string_view data, size_t length);
  void Put(const std::vector<uint8_t>& data) {
    Put(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  }
  // The low 16 bits, high byte first.
  void PutShort(int value);
  // Reads up to data.size() bytes from the position into data; returns how many were read.
  size_t Get(std::vector<uint8_t>& data);

  void Flip() { position_ = 0; }
  // Clamped to the length.
  void SetPosition(size_t p) { position_ = p > data_.size() ? data_.size() : p; }
  void Clear() {
    data_.clear();
    position_ = 0;
  }
  // Keeps only the bytes not yet read, from position 0; the position is then after them, for writing.
  void Compact();

  size_t Position() const { return position_; }
  size_t Length() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - position_; }
  bool HasRemaining() const { return position_ < data_.size(); }
  const std::vector<uint8_t>& bytes() const { return data_; }

 private:
  std::vector<uint8_t> data_;
  size_t position_ = 0;
};

}  // namespace net
