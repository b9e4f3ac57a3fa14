// Our Rijndael against libmcrypt's (test-only oracle) for the 32- and 24-byte blocks, in CBC.
// libmcrypt leaves a partial tail block unencrypted, so it is handed padded data only, and
// it is opened afresh per message (its CBC state carries over otherwise).
#include <gtest/gtest.h>
#include <mcrypt.h>

#include <random>
#include <vector>

#include "platform/crypto/rijndael.h"
#include "tests/crypto/bytes.h"

using namespace rt;

namespace {

// libmcrypt CBC over whole blocks; empty on any library error.
Bytes oracle(const char* algo, bool encrypt, const Bytes& key, const Bytes& iv, Bytes data) {
    MCRYPT td = mcrypt_module_open(const_cast<char*>(algo), nullptr, const_cast<char*>("cbc"), nullptr);
    if (td == MCRYPT_FAILED) return {};
    Bytes k = key, v = iv;
    int rc = mcrypt_generic_init(td, k.data(), int(k.size()), v.data());
    if (rc >= 0) rc = encrypt ? mcrypt_generic(td, data.data(), int(data.size())) : mdecrypt_generic(td, data.data(), int(data.size()));
    if (rc >= 0) mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return rc < 0 ? Bytes{} : data;
}


}  // namespace

TEST(RijndaelOracle, AgreesWithLibmcryptBothWays) {
    struct Algo { const char* name; size_t block; };
    std::mt19937 rng(2024);
    for (auto a : {Algo{"rijndael-256", 32}, Algo{"rijndael-192", 24}}) {
        for (size_t keyLen : {32u, 24u, 16u}) {
            for (size_t len : {0u, 1u, 31u, 32u, 33u, 1000u}) {
                SCOPED_TRACE(std::string(a.name) + " key " + std::to_string(keyLen) + " len " + std::to_string(len));
                const Bytes key = randomData(rng, keyLen), iv = randomData(rng, a.block), plain = randomData(rng, len);
                Rijndael r(key, a.block);
                ASSERT_TRUE(r.valid());
                const Bytes ours = cbcEncrypt(r, iv, plain);
                // The oracle gets the same PKCS#7-padded message.
                Bytes padded = plain;
                padded.resize(ours.size(), uint8_t(ours.size() - plain.size()));
                const Bytes theirs = oracle(a.name, true, key, iv, padded);
                ASSERT_FALSE(theirs.empty());
                EXPECT_EQ(ours, theirs);
                EXPECT_EQ(oracle(a.name, false, key, iv, ours), padded);
                auto back = cbcDecrypt(r, iv, theirs);
                ASSERT_TRUE(back);
                EXPECT_EQ(*back, plain);
            }
        }
    }
}

TEST(RijndaelOracle, ConfirmsTheKnownAnswerBlock) {
    // One block with a zero IV is the bare cipher: key 00..1f, block 00..1f.
    Bytes counting(32);
    for (int i = 0; i < 32; ++i) counting[i] = uint8_t(i);
    const Bytes c = oracle("rijndael-256", true, counting, Bytes(32, 0), counting);
    ASSERT_EQ(c.size(), 32u);
    static const char* d = "0123456789abcdef";
    std::string h;
    for (uint8_t x : c) h += {d[x >> 4], d[x & 15]};
    EXPECT_EQ(h, "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d");
}
