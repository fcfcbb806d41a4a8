#pragma once
// The device token: a random secret the server hands out once per account and keeps only as a hash.
#include <string>
#include <string_view>

namespace backend {

// 32 random bytes in URL-safe base64 without padding (43 characters).
std::string NewDeviceToken();
// The hex BLAKE2b-256 hash that the store keeps. The token is random, so a fast hash is enough.
std::string HashDeviceToken(std::string_view token);
// Whether `token` has the form NewDeviceToken makes (checked before hashing outside input).
bool IsWellFormedToken(std::string_view token);
// Whether `token` hashes to `storedHash`, compared in constant time.
bool TokenMatches(std::string_view token, std::string_view storedHash);

}  // namespace backend
