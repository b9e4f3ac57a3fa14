// URLs the game hands to the outside world (store pages, web pages): checked as a whole
// before anything opens them, and the one encoder for names put into them.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// True for a market, http or https URL ("scheme://authority[path][?query][#fragment]")
// made only of URL characters: no spaces or control characters, '%' only before two hex
// digits, no user part before the host, a port of at most 65535. reason says what failed.
bool isOpenableUrl(std::string_view url, std::string* reason = nullptr);
// Every byte but letters, digits and "-._~" as %XX.
std::string percentEncode(std::string_view text);

}  // namespace rt
