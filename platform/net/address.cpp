// Download addresses parsed, never concatenated into file reads blindly.
#include "platform/net/address.h"

#include <cctype>

#include "platform/files/files.h"

namespace rt {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// "name:" at the start, as URL schemes are written.
bool hasScheme(std::string_view s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    // The colon must come before any character a scheme cannot hold: "ftp:x" has a scheme, "a/b:c"
    // does not.
    for (size_t i = 1; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == ':') return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

std::string_view dropLeadingSlashes(std::string_view s) {
    while (!s.empty() && s.front() == '/') s.remove_prefix(1);
    return s;
}

}  // namespace

DownloadAddress parseDownloadAddress(std::string_view address, const std::string& assetsDir) {
    DownloadAddress a;
    if (address.empty()) {
        a.error = "empty address";
        return a;
    }
    if (startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://")) {
        for (unsigned char c : address)
            if (c <= 0x20 || c == 0x7f) {
                a.error = "address holds spaces or control characters";
                return a;
            }
        a.kind = DownloadAddress::Kind::Web;
        a.target = std::string(address);
        return a;
    }
    std::string_view name = address;
    if (startsWithNoCase(address, "file://")) {
        // Only files of the assets folder: "file:///<assets>/<name>" with the folder written
        // as it is configured (absolute or relative).
        std::string_view path = dropLeadingSlashes(address.substr(7));
        std::string_view dir = dropLeadingSlashes(assetsDir);
        while (!dir.empty() && dir.back() == '/') dir.remove_suffix(1);
        // The slash after the folder is required, so with folder "data" the path "database/a.png"
        // is refused. The size test comes first to keep that index in range.
        if (dir.empty() || path.size() <= dir.size() || path.substr(0, dir.size()) != dir || path[dir.size()] != '/') {
            a.error = "file address outside the assets folder";
            return a;
        }
        name = path.substr(dir.size() + 1);
    } else if (hasScheme(address)) {
        a.error = "unsupported address scheme";
        return a;
    }
    auto joined = Files::safeJoin(assetsDir, name);
    if (!joined) {
        a.error = "refused asset name";
        return a;
    }
    a.kind = DownloadAddress::Kind::AssetFile;
    a.target = std::move(*joined);
    return a;
}

}  // namespace rt
