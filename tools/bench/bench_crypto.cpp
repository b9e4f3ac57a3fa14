// Costs of opening a content file: key derivation (1000 rounds), the cipher alone, and a
// whole decryptText of a few sizes. Prints microseconds per call.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/crypto/encrypted_text.h"
#include "platform/crypto/kdf.h"
#include "platform/crypto/rijndael.h"

template <class F> static double microsPerCall(int n, F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / n;
}

int main() {
    std::vector<uint8_t> salt(32, 7), key(32, 9), iv(32, 3);
    (void)rt::pbkdf2HmacSha1("warm-up", salt, 1000, 32);  // the first call loads OpenSSL's providers
    std::printf("pbkdf2 hmac-sha1 1000 rounds, 32 bytes: %8.1f us\n",
                microsPerCall(200, [&] { (void)rt::pbkdf2HmacSha1("Ab3dEf6hIj9kLm2n", salt, 1000, 32); }));
    rt::Rijndael r(key, 32);
    std::vector<uint8_t> mib(1 << 20, 1);
    double us = microsPerCall(5, [&] { (void)rt::cbcDecrypt(r, iv, rt::cbcEncrypt(r, iv, mib)); });
    std::printf("rijndael-256 cbc encrypt+decrypt:       %8.1f MB/s\n", 2.0 * (1 << 20) / us);
    for (size_t len : {64u, 4096u, 65536u}) {
        std::string text = *rt::encryptText(std::string(len, 'w'), "Ab3dEf6hIj9kLm2n");
        std::printf("decryptText of %6zu bytes:             %8.1f us\n", len,
                    microsPerCall(100, [&] { (void)rt::decryptText(text, "Ab3dEf6hIj9kLm2n"); }));
    }
}
