// The Rijndael block cipher written from its definition, for every block and key size
// it defines (16, 24 or 32 bytes each). The local content files use a 32-byte block and
// a 32-byte key in CBC mode with PKCS#7 padding; AES is the 16-byte-block member.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt {

class Rijndael {
public:
    // keyBytes and blockBytes: 16, 24 or 32. Any other size leaves valid() false.
    Rijndael(std::span<const uint8_t> key, size_t blockBytes = 32);
    ~Rijndael();  // wipes the key schedule
    Rijndael(const Rijndael&) = delete;
    Rijndael& operator=(const Rijndael&) = delete;

    bool valid() const { return nb_ != 0; }
    size_t blockBytes() const { return size_t(nb_) * 4; }
    int rounds() const { return nr_; }

    // One block in place (blockBytes() bytes).
    void encryptBlock(uint8_t* block) const;
    void decryptBlock(uint8_t* block) const;

private:
    int nb_ = 0;  // block length in 32-bit columns (4, 6 or 8)
    int nr_ = 0;  // rounds: max(Nb, Nk) + 6
    std::array<uint8_t, 4 * 8 * 15> roundKeys_{};  // (Nr + 1) round keys of Nb columns, at most 8 x 15
};

// CBC with PKCS#7 padding (1 to blockBytes pad bytes, always present). The IV is one block.
// Encryption gives an empty vector only for a bad key/IV size.
std::vector<uint8_t> cbcEncrypt(const Rijndael& cipher, std::span<const uint8_t> iv, std::span<const uint8_t> plain);
// None, with err set, when the IV or ciphertext length is wrong or the padding does not check out.
std::optional<std::vector<uint8_t>> cbcDecrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                               std::span<const uint8_t> cipherText, std::string* err = nullptr);

}  // namespace rt
