// JSON reading helpers: parsing with every error as text, range-checked number reads.
#include "platform/core/json_text.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace rt {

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
        if (text.size() + n > maxBytes) { tooBig = true; break; }
        text.append(buf, n);
    }
    if (std::ferror(f)) failed = true;  // e.g. a folder: EISDIR on the first read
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
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<int64_t> jsonWhole(const nlohmann::json& j, int64_t lo, int64_t hi) {
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (hi < 0 || u > uint64_t(hi) || (lo > 0 && u < uint64_t(lo))) return std::nullopt;
        return int64_t(u);
    }
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        if (v < lo || v > hi) return std::nullopt;
        return v;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Compared as doubles before any cast: 2^63 and beyond never reach int64_t.
        if (!std::isfinite(d) || d != std::floor(d) || d < double(lo) || d > double(hi) || d >= 9223372036854775808.0)
            return std::nullopt;
        return int64_t(d);
    }
    return std::nullopt;
}

std::optional<float> jsonFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return std::nullopt;
    return float(d);
}

}  // namespace rt
