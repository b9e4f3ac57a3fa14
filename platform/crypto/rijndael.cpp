// Rijndael from its definition: S-box from the inverse in GF(2^8) plus the affine map,
// key expansion over Nb*(Nr+1) words, ShiftRows offsets by block length.
#include "platform/crypto/rijndael.h"

#include <openssl/crypto.h>

#include <cstring>

namespace rt {

namespace {

// Encrypts and decrypts blocks in place with round keys that the constructor expands once, and
// chains blocks in CBC with padding. The field arithmetic below feeds one table set built at
// compile time, which key expansion and both block directions read. The constructor sets the
// column and round counts only for supported sizes, so valid() must hold before a block function
// is called; the CBC functions test it first. The block functions only read the cipher and work in
// a stack buffer sized for the largest block.
constexpr uint8_t xtime(uint8_t a) { return uint8_t((a << 1) ^ ((a & 0x80) ? 0x1b : 0)); }

// Shift-and-add product: each set bit of b XORs in the matching doubling of a, already reduced by
// xtime. For gmul(2, 3), p becomes 2, then 2 ^ 4 = 6.
constexpr uint8_t gmul(uint8_t a, uint8_t b) {
    uint8_t p = 0;
    while (b) {
        if (b & 1) p ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return p;
}

// a^254 = a^-1 in GF(2^8) by square-and-multiply (0 maps to 0): 15 products, not 254, so
// the tables stay well inside every compiler's default constexpr step limit.
constexpr uint8_t ginv(uint8_t a) {
    uint8_t r = 1;
    // 254 is binary 11111110, so the first pass only squares and the other seven also multiply.
    // For a = 2 the result is 0x8d, and xtime(0x8d) is 1 again.
    for (int e = 254; e; e >>= 1) {
        if (e & 1) r = gmul(r, a);
        a = gmul(a, a);
    }
    return r;
}

// The shift works on a promoted int, so the cast drops what went past bit 7: rotl8(0x81, 1) is
// 0x103 before it and 0x03 after.
constexpr uint8_t rotl8(uint8_t b, int n) { return uint8_t((b << n) | (b >> (8 - n))); }

struct Tables {
    uint8_t sbox[256]{}, inv[256]{};
    uint8_t m9[256]{}, m11[256]{}, m13[256]{}, m14[256]{};
    constexpr Tables() {
        for (int i = 0; i < 256; ++i) {
            uint8_t b = ginv(uint8_t(i));
            // The XOR with 0x63 keeps 0 from mapping to itself. For i = 1, b is 1 and s is 0x1f ^
            // 0x63 = 0x7c.
            uint8_t s = uint8_t(b ^ rotl8(b, 1) ^ rotl8(b, 2) ^ rotl8(b, 3) ^ rotl8(b, 4) ^ 0x63);
            sbox[i] = s;
            // Filled by output value; no two inputs share an s, so every entry is set once the
            // loop ends.
            inv[s] = uint8_t(i);
            // Multiples for the inverse column mix, whose factors are 9, 11, 13 and 14. Encryption
            // needs only xtime.
            m9[i] = gmul(uint8_t(i), 9);
            m11[i] = gmul(uint8_t(i), 11);
            m13[i] = gmul(uint8_t(i), 13);
            m14[i] = gmul(uint8_t(i), 14);
        }
    }
};
constexpr Tables T{};
// Stops the build if a change to the field arithmetic or the affine step alters these known
// entries.
static_assert(T.sbox[0x00] == 0x63 && T.sbox[0x53] == 0xed && T.inv[0x63] == 0x00);

// Row shifts C1, C2, C3 for Nb = 4, 6, 8 columns.
constexpr int shiftOf(int nb, int row) {
    if (row == 0) return 0;
    // Eight columns do not shift by the row number throughout: row 2 moves 3 and row 3 moves 4.
    if (nb == 8) return row == 1 ? 1 : row == 2 ? 3 : 4;
    return row;
}

}  // namespace

Rijndael::Rijndael(std::span<const uint8_t> key, size_t blockBytes) {
    const size_t nk = key.size() / 4;
    const bool sizesOk = (key.size() == 16 || key.size() == 24 || key.size() == 32) &&
                         (blockBytes == 16 || blockBytes == 24 || blockBytes == 32);
    // Returning here leaves nb_ at 0, which is what valid() tests.
    if (!sizesOk) return;
    nb_ = int(blockBytes / 4);
    // The larger of key and block decides: a 16-byte key with a 32-byte block still gets 8 + 6 =
    // 14 rounds. That makes 8 * 15 = 120 words, or 480 bytes, exactly the size of roundKeys_.
    nr_ = int(std::max<size_t>(nk, size_t(nb_)) + 6);
    const size_t words = size_t(nb_) * size_t(nr_ + 1);
    uint8_t* w = roundKeys_.data();
    std::memcpy(w, key.data(), key.size());
    uint8_t rcon = 1;
    for (size_t i = nk; i < words; ++i) {
        uint8_t t[4];
        std::memcpy(t, w + 4 * (i - 1), 4);
        // Once per key length the previous word is rotated by one byte, substituted and given the
        // round constant. t0 is kept because t[0] is overwritten before t[3] needs it.
        if (i % nk == 0) {
            const uint8_t t0 = t[0];
            t[0] = uint8_t(T.sbox[t[1]] ^ rcon);
            t[1] = T.sbox[t[2]];
            t[2] = T.sbox[t[3]];
            t[3] = T.sbox[t0];
            rcon = xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 32-byte keys (nk = 8) get this extra substitution, halfway between two rotated
            // words.
            for (auto& b : t) b = T.sbox[b];
        }
        for (int j = 0; j < 4; ++j) w[4 * i + j] = uint8_t(w[4 * (i - nk) + j] ^ t[j]);
    }
}

// A plain memset on memory about to be released could be optimised away; OPENSSL_cleanse is not.
Rijndael::~Rijndael() { OPENSSL_cleanse(roundKeys_.data(), roundKeys_.size()); }

void Rijndael::encryptBlock(uint8_t* s) const {
    const int nb = nb_, n = 4 * nb_;
    const uint8_t* rk = roundKeys_.data();
    uint8_t tmp[32];
    for (int i = 0; i < n; ++i) s[i] ^= rk[i];
    for (int round = 1; round <= nr_; ++round) {
        // SubBytes and ShiftRows together: byte (row r, column c) comes from column c + C_r.
        for (int c = 0; c < nb; ++c)
            for (int r = 0; r < 4; ++r) tmp[4 * c + r] = T.sbox[s[4 * ((c + shiftOf(nb, r)) % nb) + r]];
        // The last round has no column mix, and decryptBlock relies on that by starting without an
        // inverse mix.
        if (round != nr_) {
            for (int c = 0; c < nb; ++c) {
                uint8_t* col = tmp + 4 * c;
                const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                const uint8_t all = uint8_t(a0 ^ a1 ^ a2 ^ a3);
                // Equals 2*a0 ^ 3*a1 ^ a2 ^ a3 with a single doubling: a0 ^ all leaves a1 ^ a2 ^
                // a3, and the xtime term adds 2*a0 ^ 2*a1.
                col[0] = uint8_t(a0 ^ all ^ xtime(uint8_t(a0 ^ a1)));
                col[1] = uint8_t(a1 ^ all ^ xtime(uint8_t(a1 ^ a2)));
                col[2] = uint8_t(a2 ^ all ^ xtime(uint8_t(a2 ^ a3)));
                col[3] = uint8_t(a3 ^ all ^ xtime(uint8_t(a3 ^ a0)));
            }
        }
        const uint8_t* k = rk + size_t(round) * n;
        for (int i = 0; i < n; ++i) s[i] = uint8_t(tmp[i] ^ k[i]);
    }
}

void Rijndael::decryptBlock(uint8_t* s) const {
    const int nb = nb_, n = 4 * nb_;
    const uint8_t* rk = roundKeys_.data();
    uint8_t tmp[32];
    // Encryption ended with this round key, so it comes off first; the loop then walks the
    // remaining keys down to 0.
    for (int i = 0; i < n; ++i) s[i] ^= rk[size_t(nr_) * n + i];
    for (int round = nr_ - 1; round >= 0; --round) {
        // Inverse ShiftRows and SubBytes: byte (row r, column c + C_r) goes back to column c.
        for (int c = 0; c < nb; ++c)
            for (int r = 0; r < 4; ++r) tmp[4 * ((c + shiftOf(nb, r)) % nb) + r] = T.inv[s[4 * c + r]];
        const uint8_t* k = rk + size_t(round) * n;
        for (int i = 0; i < n; ++i) s[i] = uint8_t(tmp[i] ^ k[i]);
        // Round key 0 was applied before any column mix, so nothing is left to undo.
        if (round == 0) break;
        for (int c = 0; c < nb; ++c) {
            uint8_t* col = s + 4 * c;
            const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
            col[0] = uint8_t(T.m14[a0] ^ T.m11[a1] ^ T.m13[a2] ^ T.m9[a3]);
            col[1] = uint8_t(T.m9[a0] ^ T.m14[a1] ^ T.m11[a2] ^ T.m13[a3]);
            col[2] = uint8_t(T.m13[a0] ^ T.m9[a1] ^ T.m14[a2] ^ T.m11[a3]);
            col[3] = uint8_t(T.m11[a0] ^ T.m13[a1] ^ T.m9[a2] ^ T.m14[a3]);
        }
    }
}

std::vector<uint8_t> cbcEncrypt(const Rijndael& cipher, std::span<const uint8_t> iv, std::span<const uint8_t> plain) {
    const size_t bs = cipher.blockBytes();
    // Has to come before the padding sum: an invalid cipher has a block size of 0, and the
    // remainder would divide by it.
    if (!cipher.valid() || iv.size() != bs) return {};
    // With 32-byte blocks, 40 bytes of text get 24 pad bytes and 32 bytes get 32, so the output is
    // 64 bytes either way.
    const size_t pad = bs - plain.size() % bs;  // 1..bs: a whole block of padding when aligned
    std::vector<uint8_t> out(plain.size() + pad);
    if (!plain.empty()) std::memcpy(out.data(), plain.data(), plain.size());
    std::memset(out.data() + plain.size(), int(pad), pad);
    const uint8_t* prev = iv.data();
    for (size_t off = 0; off < out.size(); off += bs) {
        uint8_t* b = out.data() + off;
        for (size_t i = 0; i < bs; ++i) b[i] ^= prev[i];
        cipher.encryptBlock(b);
        // The finished ciphertext block stays in out, so a pointer to it is enough for chaining.
        prev = b;
    }
    return out;
}

std::optional<std::vector<uint8_t>> cbcDecrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                               std::span<const uint8_t> cipherText, std::string* err) {
    auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
        if (err) *err = why;
        return std::nullopt;
    };
    const size_t bs = cipher.blockBytes();
    if (!cipher.valid()) return fail("bad key or block size");
    if (iv.size() != bs) return fail("the IV is not one block long");
    if (cipherText.empty() || cipherText.size() % bs != 0) return fail("ciphertext is not a whole number of blocks");
    std::vector<uint8_t> out(cipherText.begin(), cipherText.end());
    uint8_t prev[32], cur[32];
    std::memcpy(prev, iv.data(), bs);
    for (size_t off = 0; off < out.size(); off += bs) {
        uint8_t* b = out.data() + off;
        // decryptBlock overwrites the ciphertext that the next block is chained to, so it is
        // copied first.
        std::memcpy(cur, b, bs);
        cipher.decryptBlock(b);
        for (size_t i = 0; i < bs; ++i) b[i] ^= prev[i];
        std::memcpy(prev, cur, bs);
    }
    // Every pad byte must equal the pad length (1..bs); checked over the whole last block.
    const uint8_t pad = out.back();
    unsigned bad = (pad == 0) | (pad > bs);
    const uint8_t* last = out.data() + out.size() - bs;
    for (size_t i = 0; i < bs; ++i) {
        // For a pad above bs the subtraction wraps to a huge value and no byte counts as padding;
        // bad is already set by then.
        const bool inPad = i >= bs - pad;
        bad |= unsigned(inPad && last[i] != pad);
    }
    OPENSSL_cleanse(prev, sizeof prev);
    if (bad) {
        OPENSSL_cleanse(out.data(), out.size());
        return fail("bad padding (wrong pass phrase or damaged data)");
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace rt
