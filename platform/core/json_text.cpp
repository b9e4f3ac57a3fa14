// JSON reading helpers: parsing with every error as text, range-checked number reads.
#include "platform/core/json_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/value_json.h"

namespace rt {

// Turns file bytes into a JSON document and JSON numbers into range-checked values, reporting
// failure as an empty optional. Reading gathers the whole file in memory, then hands it to
// parseJson, which calls jsonDepth before the recursive parser runs. Nothing here keeps state
// between calls.
std::optional<nlohmann::json> readJsonFile(const std::string& path, std::string& err, bool comments, size_t maxBytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        err = "cannot open '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    size_t n = 0;
    bool tooBig = false, failed = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so text never outgrows maxBytes; a file of exactly maxBytes
        // passes.
        if (text.size() + n > maxBytes) { tooBig = true; break; }
        text.append(buf, n);
    }
    if (std::ferror(f)) failed = true;  // e.g. a folder: EISDIR on the first read
    // Saved before fclose, which may overwrite errno.
    int readErrno = errno;
    std::fclose(f);
    if (failed) {
        err = "cannot read '" + path + "': " + std::strerror(readErrno);
        return std::nullopt;
    }
    if (tooBig) {
        err = "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    auto j = parseJson(text, err, comments);
    // The right side is built from the parser's reason before err is overwritten.
    if (!j) err = "'" + path + "' is not valid JSON: " + err;
    return j;
}

int jsonDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // "[{}]" counts 1, 2 and returns 2; "[][]" returns 1.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The checks themselves are the value tree's, which fields read through.
std::optional<int64_t> jsonWhole(const nlohmann::json& j, int64_t lo, int64_t hi) {
    // The type test comes first, so a string or bool gives none without reaching valueOf.
    return j.is_number() ? valueOf(j).whole(lo, hi) : std::nullopt;
}

std::optional<float> jsonFloat(const nlohmann::json& j) { return j.is_number() ? valueOf(j).finiteFloat() : std::nullopt; }

}  // namespace rt
