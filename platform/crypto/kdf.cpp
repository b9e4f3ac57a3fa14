// PBKDF2 and random bytes through OpenSSL's libcrypto.
#include "platform/crypto/kdf.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>

namespace rt {

// Wraps OpenSSL's key derivation and random generator so that callers see spans, vectors and plain
// failure results. Lengths are checked against INT_MAX first because OpenSSL takes them as int,
// and a cast of a larger size would change its value.
std::vector<uint8_t> pbkdf2HmacSha1(std::string_view pass, std::span<const uint8_t> salt, int iterations, size_t keyLen) {
    if (iterations < 1 || keyLen < 1 || keyLen > size_t(INT_MAX) || pass.size() > size_t(INT_MAX) ||
        salt.size() > size_t(INT_MAX))
        return {};
    std::vector<uint8_t> key(keyLen);
    static const unsigned char empty = 0;  // OpenSSL wants a non-null pointer even for empty input
    if (!PKCS5_PBKDF2_HMAC(pass.empty() ? reinterpret_cast<const char*>(&empty) : pass.data(), int(pass.size()),
                           salt.empty() ? &empty : salt.data(), int(salt.size()), iterations, EVP_sha1(),
                           int(keyLen), key.data()))
        return {};
    return key;
}

bool randomBytes(std::span<uint8_t> out) {
    if (out.empty()) return true;
    if (out.size() <= size_t(INT_MAX) && RAND_bytes(out.data(), int(out.size())) == 1) return true;
    // Clears whatever a failed call may have left, so partial output is not mistaken for random
    // bytes.
    std::memset(out.data(), 0, out.size());
    return false;
}

// An empty result signals failure only when n is above 0.
std::vector<uint8_t> randomBytes(size_t n) {
    std::vector<uint8_t> out(n);
    if (!randomBytes(std::span<uint8_t>(out))) out.clear();
    return out;
}

}  // namespace rt
