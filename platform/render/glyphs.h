// The set of characters the game can show, from which the screen builds its glyph atlas.
// Filled from every string in the content folder's JSON files, from texts game code
// registers, and from any text met while drawing (the atlas is rebuilt before that frame).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Glyphs {
public:
    // Adds every character of a UTF-8 text; malformed bytes are skipped. True if any was new.
    static bool add(std::string_view utf8);
    static void addRange(uint32_t first, uint32_t last);
    // Printable ASCII, Latin-1, general punctuation, the euro sign; with wide, also CJK
    // punctuation, full-width forms and the replacement character (Chinese text's own, and past
    // U+20AC they size the atlas's per-character tables: 0.7 MB for the two font sizes).
    static void addBasic(bool wide = true);
    // Every string value (keys too, they are often shown) in every .json file below dir,
    // searched recursively. Returns the number of files read; unreadable files are logged.
    // Given a language, of the string tables (dir/strings/<language>.json) only its own is read:
    // another's characters come in when a label first shows them, the atlas rebuilt then.
    static int addContentFolder(const std::string& dir, std::string_view language = {});

    static bool has(uint32_t codepoint);
    // Bumped whenever a character is added: the atlas is stale when its version differs.
    static uint64_t version();
    static size_t count();
    // Inclusive ranges [first, last] of the set, ascending, at most up to maxCodepoint.
    static std::vector<std::pair<uint32_t, uint32_t>> ranges(uint32_t maxCodepoint = 0x10ffff);
    static void clear();

    // Decodes one character at s[i], advancing i; false (i still advanced) on a malformed sequence.
    static bool decode(std::string_view s, size_t& i, uint32_t& codepoint);
};

}  // namespace rt
