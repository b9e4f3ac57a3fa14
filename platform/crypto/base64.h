// Base64 with the standard alphabet, as the encrypted content files carry it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Padded with '=' to a multiple of 4 characters, no line breaks.
std::string base64Encode(std::span<const uint8_t> bytes);
// Whitespace anywhere is skipped (files wrap lines, end in a line feed). Padding may be left
// out; none for a character outside the alphabet, '=' before the end, or a length that no
// byte string encodes to (one character left over).
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace rt
