// Checks for names that arrive from content or the network and end up in file names
// or URLs: package and GIF names, the content prefix "GameId".
#pragma once

#include <string>
#include <string_view>

namespace rt {

// A package name as stores use it, also the form GIF names must have: letters, digits
// and '_' in dot-separated parts, each starting with a letter; at most 255 characters.
bool isValidPackageName(std::string_view name);
// Letters, digits, '_' and '-' only; empty is valid (no prefix).
bool isValidGameId(std::string_view id);
// The name as it may go into a log line: control and non-ASCII bytes as \xNN, cut at 200 bytes.
std::string printableName(std::string_view name);

}  // namespace rt
