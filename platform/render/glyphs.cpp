// A bit set over every Unicode code point (136 KiB), filled from texts and content files.
#include "platform/render/glyphs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace rt {

namespace {

// Collects the code points that texts use into one process-wide bit set, which can be read back as
// merged ranges. Text arrives as UTF-8 strings, fixed ranges or the JSON files of a content
// folder, and each way ends in the same insert. A version number rises with every change, so a
// caller can compare it with the one it last saw to tell whether its ranges are out of date.
constexpr uint32_t kMaxCodepoint = 0x10ffff;

struct Set {
    std::vector<uint64_t> bits = std::vector<uint64_t>((kMaxCodepoint + 64) / 64, 0);
    uint64_t version = 1;
    size_t count = 0;
    // The upper bits of the code point pick a 64-bit word and the low six the bit: 0x20ac is word
    // 130, bit 44. Returns true only for a new code point, so duplicates leave count and version
    // alone.
    bool insert(uint32_t cp) {
        if (cp > kMaxCodepoint) return false;
        uint64_t& w = bits[cp >> 6];
        uint64_t bit = uint64_t(1) << (cp & 63);
        if (w & bit) return false;
        w |= bit;
        ++count;
        ++version;
        return true;
    }
};

Set& set() {
    static Set s;
    return s;
}

// Walks the value recursively. Object keys are added along with the strings; numbers, booleans and
// null add nothing.
void addJson(const nlohmann::json& j) {
    if (j.is_string()) {
        Glyphs::add(j.get_ref<const std::string&>());
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            Glyphs::add(it.key());
            addJson(it.value());
        }
    } else if (j.is_array()) {
        for (const auto& e : j) addJson(e);
    }
}

}  // namespace

// Needs i below s.size(), and moves it forward by at least one byte even on failure, so callers'
// loops end. A byte that fails to continue a sequence is not consumed: after C3 41 fails, the next
// call decodes 41 as "A".
bool Glyphs::decode(std::string_view s, size_t& i, uint32_t& cp) {
    auto b = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = b(i++);
    if (c < 0x80) { cp = c; return true; }
    int extra = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0) return false;
    // Keeps the lead byte's payload: five, four or three bits for one, two or three following
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xe9.
    uint32_t v = c & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (b(i) & 0xc0) != 0x80) return false;
        v = (v << 6) | (b(i++) & 0x3f);
    }
    static const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
    if (v < least[extra] || v > kMaxCodepoint || (v >= 0xd800 && v <= 0xdfff)) return false;  // overlong or surrogate
    cp = v;
    return true;
}

bool Glyphs::add(std::string_view utf8) {
    bool added = false;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp;
        // Malformed sequences and control characters such as line breaks are passed over without
        // stopping the rest of the text.
        if (decode(utf8, i, cp) && cp >= 0x20) added |= set().insert(cp);
    }
    return added;
}

void Glyphs::addRange(uint32_t first, uint32_t last) {
    for (uint32_t c = first; c <= last && c <= kMaxCodepoint; ++c) set().insert(c);
}

void Glyphs::addBasic(bool wide) {
    addRange(0x20, 0x7e);      // ASCII
    addRange(0xa0, 0xff);      // Latin-1
    addRange(0x2010, 0x2027);  // dashes, quotes, bullets, ellipsis
    addRange(0x2030, 0x203a);  // per mille, primes, angle quotes
    set().insert(0x20ac);      // euro sign
    if (!wide) return;
    addRange(0x3000, 0x3011);  // CJK punctuation and brackets: 、。《》「」【】
    addRange(0xff01, 0xff5e);  // full-width ASCII: ！，：（）
    set().insert(0xfffd);      // replacement character
}

// Returns the number of files read, whether or not they brought new code points; a missing folder
// gives 0. An unreadable file is logged and skipped.
int Glyphs::addContentFolder(const std::string& dir, std::string_view language) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return 0;
    int files = 0;
    const fs::path tables = fs::path(dir) / "strings";
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // The language filter covers only files directly in "strings": with "en", strings/fr.json
        // is skipped, while a JSON file elsewhere is read whatever its name.
        if (!language.empty() && it->path().parent_path() == tables && it->path().stem() != language) continue;
        std::string err;
        auto j = readJsonFile(it->path().string(), err, true);
        if (!j) {
            Log::warning("glyphs: " + err);
            continue;
        }
        addJson(*j);
        ++files;
    }
    return files;
}

// The range check comes first and guards the index into bits.
bool Glyphs::has(uint32_t cp) { return cp <= kMaxCodepoint && (set().bits[cp >> 6] >> (cp & 63)) & 1; }
uint64_t Glyphs::version() { return set().version; }
size_t Glyphs::count() { return set().count; }

// Pairs are inclusive, ascending and never touch.
std::vector<std::pair<uint32_t, uint32_t>> Glyphs::ranges(uint32_t maxCp) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    const auto& bits = set().bits;
    maxCp = std::min(maxCp, kMaxCodepoint);
    for (uint32_t w = 0; w <= (maxCp >> 6); ++w) {
        if (!bits[w]) continue;
        for (uint32_t b = 0; b < 64; ++b) {
            uint32_t cp = (w << 6) | b;
            if (cp > maxCp || !((bits[w] >> b) & 1)) continue;
            // The last pair carries over from one word to the next, so 0x20 to 0x7e comes out as
            // one pair though it crosses the boundary at 0x40.
            if (!out.empty() && out.back().second + 1 == cp) out.back().second = cp;
            else out.push_back({cp, cp});
        }
    }
    return out;
}

void Glyphs::clear() {
    auto& s = set();
    std::fill(s.bits.begin(), s.bits.end(), 0);
    s.count = 0;
    // The version goes up and is not reset, so it cannot repeat a number a caller saw before the
    // clear.
    ++s.version;
}

}  // namespace rt
