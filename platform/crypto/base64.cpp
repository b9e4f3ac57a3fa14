// Our own Base64: OpenSSL's block decoder counts padding into its length and stops at line breaks.
#include "platform/crypto/base64.h"

namespace rt {

namespace {
// Converts bytes to Base64 and back, three bytes to four characters of six bits each. Both
// directions gather a group in one integer and shift the pieces out, then treat the short last
// group separately. The encoder indexes this alphabet, while the decoder gets the same values by
// arithmetic in valueOf, so the two must agree.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string base64Encode(std::span<const uint8_t> in) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= in.size(); i += 3) {
        const uint32_t v = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = in.size() - i;
    if (rest) {
        // Absent bytes count as zero bits. The single byte 0x4D becomes 0x4D0000, whose first two
        // sextets are 19 and 16, giving "TQ==".
        const uint32_t v = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int have = 0;     // sextets in acc
    size_t pads = 0;  // '=' seen; only whitespace and more '=' may follow
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++pads;
            continue;
        }
        const int v = valueOf(c);
        // Data after any '=' is refused, so two padded texts cannot be joined and decoded as one.
        if (v < 0 || pads) return std::nullopt;
        acc = acc << 6 | uint32_t(v);
        if (++have == 4) {
            out.push_back(uint8_t(acc >> 16));
            out.push_back(uint8_t(acc >> 8));
            out.push_back(uint8_t(acc));
            acc = 0;
            have = 0;
        }
    }
    // Padding, when present, completes the last quartet exactly.
    if (have == 1 || pads > 2 || (pads && size_t(have) + pads != 4)) return std::nullopt;
    // Two sextets hold 12 bits, of which the low 4 are filler: "TQ" is 19 << 6 | 16 = 1232, and
    // 1232 >> 4 = 77.
    if (have == 2) out.push_back(uint8_t(acc >> 4));
    if (have == 3) {
        // Three sextets hold 18 bits: two bytes and 2 filler bits.
        out.push_back(uint8_t(acc >> 10));
        out.push_back(uint8_t(acc >> 2));
    }
    return out;
}

}  // namespace rt
