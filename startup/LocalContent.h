// Where the local content files lie: the read-only assets folder, each name prefixed with
// the stored "GameId". The prefix is checked before any path is built from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct LocalContent {
    // The stored "GameId" ("" when absent); none, with a log line, when it is not a valid id.
    static std::optional<std::string> gameId();
    // assets folder + "/" + GameId + fileName, checked to stay in the folder; none when refused.
    static std::optional<std::string> path(std::string_view fileName, bool withGameId = true);
    // The same as a download address: "file:///" + assets folder + "/" + name.
    static std::optional<std::string> fileUrl(std::string_view fileName, bool withGameId = true);
    // Decrypts an encrypted content text with the configured pass phrase; logs why not.
    static std::optional<std::string> decrypt(std::string_view base64Text, std::string_view what);
};

}  // namespace rt
