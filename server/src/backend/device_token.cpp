/*
 * Makes tokens from random bytes, hashes them for storage, and checks a presented token by hashing
 * it again and comparing the hashes.
 */
#include "backend/device_token.hpp"

#include <sodium.h>

#include <stdexcept>

namespace backend {
namespace {
void EnsureSodium() {
  // A static local is initialised once, even when threads race; a failure is remembered and throws
  // on every later call.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium failed to start");
}
}  // namespace

std::string NewDeviceToken() {
  EnsureSodium();
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes, sizeof bytes);
  return text;
}

std::string HashDeviceToken(std::string_view token) {
  EnsureSodium();
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  char hex[sizeof hash * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

bool IsWellFormedToken(std::string_view token) {
  // 32 bytes are 256 bits; at 6 bits a character that takes 43.
  if (token.size() != 43) return false;
  for (char c : token)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

bool TokenMatches(std::string_view token, std::string_view storedHash) {
  if (!IsWellFormedToken(token)) return false;
  std::string hash = HashDeviceToken(token);
  // The size test comes first because sodium_memcmp reads hash.size() bytes from both sides.
  return storedHash.size() == hash.size() && sodium_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

}  // namespace backend
