// Reading JSON that comes from outside the code (scene and prefab files, the driver's
// lines, settings): every error the parser can raise - bad syntax, a number too large
// for a double, bad UTF-8 - becomes a reason the caller logs, never an exception.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The parsed document, or none with err saying what is wrong and where. `comments`
// accepts // and /* */ comments (hand-written content files).
// Nesting deeper than this is refused before parsing: copying, printing and walking a
// document recurse once per level, and a line of 100000 "[" would overflow the stack.
constexpr int kMaxJsonDepth = 256;

// The deepest nesting of arrays and objects in the text (brackets inside strings skipped).
int jsonDepth(std::string_view text);

template <class J = nlohmann::json>
std::optional<J> parseJson(std::string_view text, std::string& err, bool comments = false) {
    if (jsonDepth(text) > kMaxJsonDepth) {
        err = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return J::parse(text, nullptr, true, comments);
    } catch (const nlohmann::json::exception& e) {
        err = e.what();
        return std::nullopt;
    }
}

// The same for a file of at most maxBytes; err names the file when it cannot be read.
std::optional<nlohmann::json> readJsonFile(const std::string& path, std::string& err, bool comments = false,
                                           size_t maxBytes = size_t(64) << 20);

// Runs a reader over a parsed document and turns any JSON exception it lets out (a
// value of the wrong type read with get<>, at() past the end) into err. False on failure.
template <class F> bool readGuarded(std::string& err, F&& reader) {
    try {
        return reader();
    } catch (const nlohmann::json::exception& e) {
        err = e.what();
        return false;
    }
}

// A JSON number as a whole number in [lo, hi]: integers, and floats with no fraction.
// None for anything else (out of range, a fraction, not a number), never a cast overflow.
std::optional<int64_t> jsonWhole(const nlohmann::json& j, int64_t lo, int64_t hi);
// A JSON number as a finite float; none when it is not a number or is beyond float range.
std::optional<float> jsonFloat(const nlohmann::json& j);

}  // namespace rt
