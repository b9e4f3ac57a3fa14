// Key derivation and the random source (OpenSSL): PBKDF2-HMAC-SHA1 and fresh salts/IVs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rt {

// RFC 2898 PBKDF2 with HMAC-SHA1: keyLen bytes (> 20 runs more blocks) from the pass
// phrase's bytes and the salt. Empty for iterations < 1 or keyLen < 1.
std::vector<uint8_t> pbkdf2HmacSha1(std::string_view pass, std::span<const uint8_t> salt, int iterations, size_t keyLen);

// Fills out from the cryptographic random source; false (out zeroed) if the source fails.
bool randomBytes(std::span<uint8_t> out);
// n fresh random bytes; empty if the source fails.
std::vector<uint8_t> randomBytes(size_t n);

}  // namespace rt
