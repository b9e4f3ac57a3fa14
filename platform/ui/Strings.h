// The game's words, one table per language (content/strings/zh.json, en.json: an object of
// id -> UTF-8 text), one language shown at a time. Labels name an id (Text.key) and follow a
// language change at once; an id missing from the table is shown from the other language, or
// as written, with one log line per id.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// "{n}"-style fields and the values put in their place.
using WordArgs = std::vector<std::pair<std::string, std::string>>;

class Strings {
public:
    using Table = std::map<std::string, std::string, std::less<>>;
    static constexpr const char* kLanguages[] = {"zh", "en"};

    // "zh" or "en"; anything else is taken as English.
    static void setLanguage(std::string_view language);
    static const std::string& language();

    // The text of `id` in the language shown, fields filled.
    static std::string get(std::string_view id, const WordArgs& args = {});
    static bool has(std::string_view id);  // in the table of the language shown
    // A whole table, read from <content dir>/strings/<language>.json on first use (and again
    // when the content folder changes); empty with a log line when it cannot be read.
    static const Table& table(std::string_view language);

    // Bumped by every language change and table load: a label resolved at another value is stale.
    static uint64_t generation();
    // Forget the tables and the ids already reported (tests).
    static void reload();
};

}  // namespace rt
