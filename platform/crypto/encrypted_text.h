// The encrypted text of the local content files (user details, loading words, privacy
// texts): Base64 of salt (32 bytes) | IV (32 bytes) | Rijndael-256-CBC ciphertext, the
// key being PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations, 32 bytes).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct EncryptedText {
    static constexpr size_t kSaltBytes = 32;
    static constexpr size_t kIvBytes = 32;
    static constexpr size_t kKeyBytes = 32;
    static constexpr int kIterations = 1000;
};

// The UTF-8 plaintext, or none with err saying why: not Base64, too short, not whole
// blocks, bad padding (a wrong pass phrase lands here), or a plaintext that is not UTF-8.
// A UTF-8 byte-order mark before the Base64 is skipped. err never holds the pass phrase.
std::optional<std::string> decryptText(std::string_view base64Text, std::string_view pass, std::string* err = nullptr);

// Base64 text in the format above with a fresh random salt and IV; none only if the random
// source fails. For the content tool and tests.
std::optional<std::string> encryptText(std::string_view plain, std::string_view pass);

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view s);

}  // namespace rt
