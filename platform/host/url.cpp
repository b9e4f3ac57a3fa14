// URL checks for the URL opener.
#include "platform/host/url.h"

#include <cstring>

namespace rt {
namespace {

// Checks a URL as a whole before it is opened, and escapes text that is put into one.
// isOpenableUrl tests the length, the characters, the '%' escapes, the scheme and then the
// authority, and stops at the first fault, whose text goes to reason. Later steps rely on earlier
// ones, so their order matters.
bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// Characters a URL may carry outside its scheme and host, as RFC 3986 lists them.
bool isUrlChar(char c) { return isUnreserved(c) || (c != 0 && std::strchr(":/?#[]@!$&'()*+,;=%", c) != nullptr); }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Returns false so that a check can store its reason and leave in one statement; reason may be
// null.
bool fail(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

bool validHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {  // an IPv6 literal
        // Needs both brackets with something between them; after that the characters are tested,
        // not the form of the address.
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!isHex(c) && c != ':' && c != '.') return false;
        return true;
    }
    for (char c : host)
        if (!isAlpha(c) && !isDigit(c) && c != '-' && c != '.') return false;
    return host.front() != '.' && host.front() != '-';
}

}  // namespace

bool isOpenableUrl(std::string_view url, std::string* reason) {
    if (url.empty()) return fail(reason, "empty");
    if (url.size() > 2048) return fail(reason, "longer than 2048 characters");
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return fail(reason, "space, control or non-ASCII character");
        if (!isUrlChar(c)) return fail(reason, "character not allowed in a URL");
    }
    // The length test comes before the two reads and keeps them inside the view: in "a%4" the '%'
    // is at 1, and 1 + 2 reaches the size 3, so it is refused.
    for (size_t i = 0; i < url.size(); ++i)
        if (url[i] == '%' && (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])))
            return fail(reason, "'%' not followed by two hex digits");

    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return fail(reason, "no scheme");
    std::string scheme = lower(url.substr(0, colon));
    bool web = scheme == "http" || scheme == "https";
    if (!web && scheme != "market") return fail(reason, "scheme is not market, http or https");
    // Once this passes, colon + 3 is at most the size, so the substr below cannot throw.
    if (url.substr(colon + 1, 2) != "//") return fail(reason, "no \"//\" after the scheme");

    std::string_view rest = url.substr(colon + 3);
    // Without a path, query or fragment the search gives npos, and substr then takes the whole
    // rest.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return fail(reason, "user part before the host");
    std::string_view host = authority;
    size_t portAt = authority.rfind(':');
    // A ']' after the last ':' means the colon belongs to an IPv6 literal: "[::1]" has no port,
    // while "[::1]:80" has port 80.
    if (portAt != std::string_view::npos && authority.find(']', portAt) == std::string_view::npos) {
        std::string_view port = authority.substr(portAt + 1);
        host = authority.substr(0, portAt);
        // At most five digits keep n at 99999 or below, so the sum cannot overflow.
        if (port.empty() || port.size() > 5) return fail(reason, "bad port");
        unsigned long n = 0;
        for (char c : port) {
            if (!isDigit(c)) return fail(reason, "bad port");
            n = n * 10 + unsigned(c - '0');
        }
        // A market URL may carry no port, even one in range.
        if (n > 65535 || !web) return fail(reason, "bad port");
    }
    // In a market URL the host position holds the page, such as "details", hence the other
    // message.
    if (!validHost(host)) return fail(reason, web ? "bad host" : "bad store page");
    return true;
}

std::string percentEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            // The cast keeps the table index in 0..15 where char is signed. Bytes are encoded one
            // by one, so the UTF-8 pair C3 A9 becomes %C3%A9.
            auto u = static_cast<unsigned char>(c);
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

}  // namespace rt
