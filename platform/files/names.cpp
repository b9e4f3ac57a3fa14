// Name checks for cache file names and store URLs.
#include "platform/files/names.h"

namespace rt {
namespace {
// Tests names by plain ASCII ranges, so the result does not depend on the locale, and turns a name
// into text fit for a log line.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool isValidPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    // Starts true, so the first character must be a letter, and a dot sets it again: "a..b" fails
    // at its second dot and "a.1b" at the digit.
    bool partStart = true;
    for (char c : name) {
        if (partStart) {
            if (!isLetter(c)) return false;
            partStart = false;
        } else if (c == '.') {
            partStart = true;
        } else if (!isLetter(c) && !isDigit(c) && c != '_') {
            return false;
        }
    }
    return !partStart;  // no trailing dot
}

bool isValidGameId(std::string_view id) {
    for (char c : id)
        if (!isLetter(c) && !isDigit(c) && c != '_' && c != '-') return false;
    return true;
}

std::string printableName(std::string_view name) {
    constexpr size_t kMax = 200;
    std::string out;
    for (size_t i = 0; i < name.size() && i < kMax; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // The backslash is escaped too, so a name holding the four characters \x0a comes out as
        // \x5cx0a and cannot be taken for an escaped newline.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (name.size() > kMax) out += "...";
    return out;
}

}  // namespace rt
