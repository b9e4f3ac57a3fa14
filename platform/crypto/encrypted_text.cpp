// Decrypting and encrypting the content files' text format.
#include "platform/crypto/encrypted_text.h"

#include <openssl/crypto.h>

#include <cstring>
#include <vector>

#include "platform/crypto/base64.h"
#include "platform/crypto/kdf.h"
#include "platform/crypto/rijndael.h"

namespace rt {

// Turns pass-phrase-protected text into plaintext and back. Decryption runs Base64, length check,
// key derivation, CBC and a UTF-8 check in that order, and stops at the first failure; encryption
// draws a random salt and IV and puts them in front of the ciphertext, where decryption looks for
// them. The derived key is wiped as soon as the cipher has been built from it.
bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        // min is the smallest code point that needs len bytes. The bytes C0 80 decode to 0, below
        // 0x80, and are refused as overlong.
        uint32_t cp, min;
        if ((c & 0xe0) == 0xc0) len = 2, cp = c & 0x1f, min = 0x80;
        else if ((c & 0xf0) == 0xe0) len = 3, cp = c & 0x0f, min = 0x800;
        else if ((c & 0xf8) == 0xf0) len = 4, cp = c & 0x07, min = 0x10000;
        else return false;
        // Checked before the loop below so that a sequence cut off at the end is never read past
        // the text.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xc0) != 0x80) return false;
            cp = cp << 6 | (p[i + k] & 0x3f);
        }
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

std::optional<std::string> decryptText(std::string_view text, std::string_view pass, std::string* err) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (err) *err = std::move(why);
        return std::nullopt;
    };
    // The mark's bytes are neither Base64 characters nor whitespace, so the decoder would refuse
    // the text if they stayed.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    auto raw = base64Decode(text);
    if (!raw) return fail("encrypted text is not valid Base64");
    constexpr size_t head = EncryptedText::kSaltBytes + EncryptedText::kIvBytes;
    // The 32 extra bytes are one cipher block: padding is always added, so even an empty plaintext
    // encrypts to a full block, and the minimum is 32 + 32 + 32 = 96.
    if (raw->size() < head + 32)
        return fail("encrypted text too short (" + std::to_string(raw->size()) + " bytes, needs at least " +
                    std::to_string(head + 32) + ")");
    std::span<const uint8_t> all(*raw);
    auto key = pbkdf2HmacSha1(pass, all.first(EncryptedText::kSaltBytes), EncryptedText::kIterations,
                              EncryptedText::kKeyBytes);
    if (key.empty()) return fail("key derivation failed");
    std::string why;
    std::optional<std::vector<uint8_t>> plain;
    {
        // The braces end the cipher's life right after use, and its destructor wipes the round
        // keys. It keeps its own expanded copy, so the raw key can go first.
        Rijndael cipher(key, 32);
        OPENSSL_cleanse(key.data(), key.size());
        plain = cbcDecrypt(cipher, all.subspan(EncryptedText::kSaltBytes, EncryptedText::kIvBytes), all.subspan(head),
                           &why);
    }
    if (!plain) return fail(why);
    std::string out(plain->begin(), plain->end());
    OPENSSL_cleanse(plain->data(), plain->size());
    // A wrong key passes the padding check by chance about once in 256 tries; this test catches
    // nearly all of those.
    if (!isValidUtf8(out)) return fail("decrypted text is not UTF-8 (wrong pass phrase?)");
    return out;
}

std::optional<std::string> encryptText(std::string_view plain, std::string_view pass) {
    constexpr size_t head = EncryptedText::kSaltBytes + EncryptedText::kIvBytes;
    std::vector<uint8_t> saltIv(head);
    if (!randomBytes(saltIv)) return std::nullopt;
    std::span<const uint8_t> si(saltIv);
    auto key = pbkdf2HmacSha1(pass, si.first(EncryptedText::kSaltBytes), EncryptedText::kIterations,
                              EncryptedText::kKeyBytes);
    if (key.empty()) return std::nullopt;
    Rijndael cipher(key, 32);
    OPENSSL_cleanse(key.data(), key.size());
    // What follows the salt in the random bytes is exactly the one-block IV.
    auto body = cbcEncrypt(cipher, si.subspan(EncryptedText::kSaltBytes),
                           std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    saltIv.insert(saltIv.end(), body.begin(), body.end());
    return base64Encode(saltIv);
}

}  // namespace rt
