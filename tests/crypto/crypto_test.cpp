// Key derivation, the block cipher, CBC padding, Base64 and the content files' text format.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/crypto/base64.h"
#include "platform/crypto/encrypted_text.h"
#include "platform/crypto/kdf.h"
#include "platform/crypto/rijndael.h"
#include "tests/crypto/bytes.h"

using namespace rt;

namespace {

// Reads two digits per byte, so "69c4" gives 0x69 and 0xc4. An odd last digit is dropped, because
// the loop needs i + 1 to lie inside the text.
Bytes hex(std::string_view h) {
    Bytes out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(uint8_t(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string toHex(const Bytes& b) {
    // Lowercase digits, because results are compared as text with lowercase literals. 0x6b splits
    // into 6 and 11 and gives "6b".
    static const char* d = "0123456789abcdef";
    std::string s;
    for (uint8_t x : b) s += {d[x >> 4], d[x & 15]};
    return s;
}

// Values rise by one from the start value and wrap past 255: counting(32, 0x40) runs from 0x40 to
// 0x5f, and counting(256) holds each byte value once.
Bytes counting(size_t n, uint8_t from = 0) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(from + i);
    return b;
}


Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(Pbkdf2, MatchesPublishedHmacSha1Vectors) {
    struct Case { const char* pass; const char* salt; int iterations; size_t len; const char* key; };
    // The last case asks for 25 bytes, more than one 20-byte SHA-1 digest, so it needs a second
    // output block cut to 5 bytes.
    for (auto c : {Case{"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
                   Case{"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
                   Case{"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
                   Case{"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
                        "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(toHex(pbkdf2HmacSha1(c.pass, bytesOf(c.salt), c.iterations, c.len)), c.key);
    }
    // A 32-byte key runs a second HMAC block; its first 20 bytes are the 20-byte key.
    auto k32 = pbkdf2HmacSha1("password", bytesOf("salt"), 2, 32);
    ASSERT_EQ(k32.size(), 32u);
    EXPECT_EQ(toHex(Bytes(k32.begin(), k32.begin() + 20)), "ea600e44311f192490414fa62d3027f05da0c066");
    // Zero iterations must give an empty key, not the key of one iteration.
    EXPECT_TRUE(pbkdf2HmacSha1("p", bytesOf("s"), 0, 32).empty());
}

TEST(RandomBytes, FreshEveryCall) {
    const Bytes a = randomBytes(32), b = randomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    // All zeros would point to a buffer that was never filled; a random draw of 32 bytes gives
    // that with a chance of 2^-256.
    EXPECT_NE(a, Bytes(32, 0));
    EXPECT_TRUE(randomBytes(0).empty());
}

TEST(Rijndael, SixteenByteBlockIsAesOnThePublishedVectors) {
    struct Case { size_t keyLen; const char* cipher; };
    const Bytes plain = hex("00112233445566778899aabbccddeeff");
    for (auto c : {Case{16, "69c4e0d86a7b0430d8cdb78070b4c55a"}, Case{24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                   Case{32, "8ea2b7ca516745bfeafc49904b496089"}}) {
        SCOPED_TRACE(c.keyLen);
        Rijndael r(counting(c.keyLen), 16);
        ASSERT_TRUE(r.valid());
        // The cipher works in place, so a copy is encrypted and plain stays intact for the
        // comparison after decryption.
        Bytes b = plain;
        r.encryptBlock(b.data());
        EXPECT_EQ(toHex(b), c.cipher);
        r.decryptBlock(b.data());
        EXPECT_EQ(b, plain);
    }
}

TEST(Rijndael, SixteenByteBlockMatchesOpenSslAesOnRandomKeys) {
    std::mt19937 rng(7);
    for (int i = 0; i < 50; ++i) {
        // theirs has room for two blocks because EVP_EncryptUpdate may write up to a block more
        // than its input; it is cut to 16 bytes before the comparison.
        Bytes key = randomData(rng, 32), block = randomData(rng, 16), theirs(32);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0;
        ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr), 1);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        ASSERT_EQ(EVP_EncryptUpdate(ctx, theirs.data(), &n, block.data(), 16), 1);
        EVP_CIPHER_CTX_free(ctx);
        theirs.resize(16);
        Rijndael r(key, 16);
        // Overwrites block with our ciphertext, so it must come after OpenSSL has read the
        // plaintext from it.
        r.encryptBlock(block.data());
        ASSERT_EQ(block, theirs) << "case " << i;
    }
}

TEST(Rijndael, ThirtyTwoByteBlockKnownAnswerAndSizes) {
    // Derived with this implementation and confirmed by the libmcrypt cross-check.
    Rijndael r(counting(32), 32);
    ASSERT_TRUE(r.valid());
    // Rijndael's round count is the larger of key and block length in 32-bit words, plus 6: here 8
    // + 6.
    EXPECT_EQ(r.rounds(), 14);
    Bytes b = counting(32);
    r.encryptBlock(b.data());
    EXPECT_EQ(toHex(b), "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d");
    r.decryptBlock(b.data());
    EXPECT_EQ(b, counting(32));

    // Each length is tried as the key with a good block size, then as the block size with a good
    // key. 20 is a multiple of four and still refused.
    for (size_t bad : {0u, 15u, 20u, 33u}) {
        EXPECT_FALSE(Rijndael(counting(bad), 32).valid()) << bad;
        EXPECT_FALSE(Rijndael(counting(32), bad).valid()) << bad;
    }
}

TEST(Cbc, RoundTripsAndPadsEveryLength) {
    std::mt19937 rng(11);
    Rijndael r(randomData(rng, 32), 32);
    const Bytes iv = randomData(rng, 32);
    // The lengths sit on and beside block boundaries: 31 bytes pad to 32, 32 bytes gain a whole
    // block and become 64, and 1000 become 1024.
    for (size_t len : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 1000u}) {
        SCOPED_TRACE(len);
        const Bytes plain = randomData(rng, len);
        const Bytes c = cbcEncrypt(r, iv, plain);
        EXPECT_EQ(c.size(), (len / 32 + 1) * 32) << "PKCS#7 always adds 1..32 bytes";
        auto back = cbcDecrypt(r, iv, c);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

TEST(Cbc, RefusesBadPaddingAndBadLengths) {
    Rijndael r(counting(32), 32);
    const Bytes iv(32, 0);
    // Last plaintext blocks; each is encrypted raw (no padding added) and must be refused.
    auto rawEncrypt = [&](Bytes block) {
        // CBC's step for a first block, done by hand so that the test chooses the padding bytes;
        // cbcEncrypt would append valid padding of its own.
        for (int i = 0; i < 32; ++i) block[i] ^= iv[i];
        r.encryptBlock(block.data());
        return block;
    };
    // Three ways for padding to be wrong: a count of 0, a count of 33 in a 32-byte block, and a
    // count of 3 where the third byte from the end is 2.
    Bytes zeroPad(32, 'a');
    zeroPad[31] = 0;
    Bytes tooLong(32, 33);
    Bytes mixed(32, 'a');
    mixed[31] = 3, mixed[30] = 3, mixed[29] = 2;
    Bytes fullBlock(32, 32);  // a whole block of padding: valid, empty plaintext
    for (const Bytes& bad : {zeroPad, tooLong, mixed}) {
        std::string err;
        EXPECT_FALSE(cbcDecrypt(r, iv, rawEncrypt(bad), &err));
        EXPECT_NE(err.find("padding"), std::string::npos) << err;
    }
    auto empty = cbcDecrypt(r, iv, rawEncrypt(fullBlock));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());

    std::string err;
    // Lengths that cannot be decrypted at all: no data, 33 bytes where whole blocks of 32 are
    // needed, and a 16-byte IV for a 32-byte block.
    EXPECT_FALSE(cbcDecrypt(r, iv, Bytes{}, &err));
    EXPECT_FALSE(cbcDecrypt(r, iv, Bytes(33, 0), &err));
    EXPECT_FALSE(cbcDecrypt(r, Bytes(16, 0), Bytes(32, 0), &err));
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    struct Case { const char* plain; const char* text; };
    for (auto c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                   Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base64Encode(bytesOf(c.plain)), c.text);
        auto back = base64Decode(c.text);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, bytesOf(c.plain));
    }
    // 256 bytes are 85 groups of three and one left over, so this also covers a padded tail.
    const Bytes all = counting(256);
    EXPECT_EQ(*base64Decode(base64Encode(all)), all);
}

TEST(Base64, SkipsWhitespaceAndRefusesWhatNoBytesEncodeTo) {
    // Missing "=" signs are accepted. The texts decode to foobar, foob, foob and fooba, so only
    // the four characters they share are compared.
    for (const char* ok : {"Zm9v\r\nYmFy\n", "  Zm9vYg==\n", "Zm9v\tYg", "Zm9vYmE"}) {
        SCOPED_TRACE(ok);
        auto b = base64Decode(ok);
        ASSERT_TRUE(b);
        EXPECT_EQ(std::string(b->begin(), b->end()).substr(0, 4), "foob");
    }
    // In order: a character outside the alphabet, "=" inside a group, too much padding, a lone
    // character (6 bits, less than a byte), the same after a full group, too little padding, the
    // URL-safe alphabet, and data after the padding.
    for (const char* bad : {"Zm9v!", "Zm=9v", "Zg===", "Z", "Zm9vY", "Zg=", "Zm9v-_", "Zg==Zg=="}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(base64Decode(bad));
    }
}

TEST(EncryptedText, RoundTripsManyLengthsWithFreshSaltAndIv) {
    const std::string pass = "Ab3dEf6hIj9kLm2n";
    std::string big;
    for (int i = 0; i < 1000; ++i) big += char('a' + i % 26);
    for (std::string plain : {std::string(), std::string("x"), std::string(31, 'q'), std::string(32, 'q'),
                              std::string(33, 'q'), big, std::string("加载中\n第二行\r\n")}) {
        SCOPED_TRACE(plain.size());
        auto a = encryptText(plain, pass), b = encryptText(plain, pass);
        ASSERT_TRUE(a && b);
        EXPECT_NE(*a, *b) << "every call draws a new salt and IV";
        // 32 bytes of salt, 32 of IV, then the padded ciphertext. One character of plaintext gives
        // 64 + 32 = 96 bytes, which Base64 turns into 128 characters without line breaks.
        const size_t raw = 64 + (plain.size() / 32 + 1) * 32;
        EXPECT_EQ(a->size(), (raw + 2) / 3 * 4);
        auto back = decryptText(*a, pass);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, plain);
    }
}

TEST(EncryptedText, DecryptsTheFormatBuiltFromItsParts) {
    // salt | IV | ciphertext, assembled by hand with OpenSSL's PBKDF2, wrapped like a text file.
    const Bytes salt = counting(32, 0x40), iv = counting(32, 0x90);
    const std::string plain = "<UserDetails><id>7</id></UserDetails>";
    Bytes key(32);
    // Fixes the key derivation of the format: 1000 rounds of HMAC-SHA1 giving a 32-byte key. The
    // 16 is the length of the pass phrase.
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("Ab3dEf6hIj9kLm2n", 16, salt.data(), 32, 1000, EVP_sha1(), 32, key.data()), 1);
    Bytes file = salt;
    file.insert(file.end(), iv.begin(), iv.end());
    Bytes body = cbcEncrypt(Rijndael(key, 32), iv, bytesOf(plain));
    file.insert(file.end(), body.begin(), body.end());
    // The leading bytes are a UTF-8 byte order mark, which the decoder has to skip before the
    // Base64.
    std::string text = "\xEF\xBB\xBF" + base64Encode(file);
    // Position 40 is 3 mark bytes and 37 Base64 characters in, so the line break splits a group of
    // four.
    text.insert(40, "\r\n");
    text += "\n";
    std::string err;
    auto back = decryptText(text, "Ab3dEf6hIj9kLm2n", &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(*back, plain);
}

TEST(EncryptedText, RefusesDamagedInputAndWrongPassPhrase) {
    const std::string pass = "Ab3dEf6hIj9kLm2n";
    const std::string good = *encryptText("loading words\nmore words", pass);
    auto raw = *base64Decode(good);
    auto cut = [&](size_t n) { return base64Encode(Bytes(raw.begin(), raw.begin() + n)); };
    // Damaged texts must be refused for the right reason, so why holds a word expected in the
    // error; the wrong pass phrases name no particular reason.
    struct Case { std::string text; std::string pass; const char* why; };
    for (const auto& c : {Case{"not base64 at all!", pass, "Base64"}, Case{cut(64), pass, "too short"},
                          Case{cut(95), pass, "too short"}, Case{cut(64 + 33), pass, "blocks"},
                          Case{good, "Ab3dEf6hIj9kLm2N", ""}, Case{good, "", ""}}) {
        SCOPED_TRACE(c.text.substr(0, 20) + " / " + c.pass);
        std::string err;
        EXPECT_FALSE(decryptText(c.text, c.pass, &err));
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(err.find(pass), std::string::npos) << "the pass phrase is never in an error";
    }
}

TEST(EncryptedText, Utf8CheckRefusesMalformedSequences) {
    for (const char* ok : {"", "plain", "加载", "\xF0\x9F\x98\x80", "\xC2\xA9"}) EXPECT_TRUE(isValidUtf8(ok)) << ok;
    // In order: an overlong form of "/", the surrogate U+D800, U+110000 (past the last code
    // point), a three-byte sequence cut short, a lone continuation byte, and a byte UTF-8 never
    // uses.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80", "\xFF"})
        EXPECT_FALSE(isValidUtf8(bad));
}
