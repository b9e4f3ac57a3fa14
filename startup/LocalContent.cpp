/*
 * Turns a content file name into a path or address in the assets folder, and decrypts content
 * text. The optional prefix is read from the prefs and validated on each call, so a refused id
 * gives neither a path nor an address.
 */
#include "startup/LocalContent.h"

#include "gameplay/AGameUtils.h"
#include "platform/core/log.h"
#include "platform/crypto/encrypted_text.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/prefs/prefs.h"

namespace rt {

std::optional<std::string> LocalContent::gameId() {
    std::string id = Prefs::GetString("GameId", "");
    if (!isValidGameId(id)) {
        Log::warning("local content refused: the stored GameId is not valid: " + printableName(id));
        return std::nullopt;
    }
    return id;
}

std::optional<std::string> LocalContent::path(std::string_view fileName, bool withGameId) {
    std::string name(fileName);
    if (withGameId) {
        auto id = gameId();
        if (!id) return std::nullopt;
        name = *id + name;
    }
    return Files::safeJoin(Files::assetsDir(), name);
}

std::optional<std::string> LocalContent::fileUrl(std::string_view fileName, bool withGameId) {
    // Called for its checks alone; once it returns a value the id has passed, so the dereference
    // below has one.
    if (!path(fileName, withGameId)) return std::nullopt;
    std::string name(fileName);
    if (withGameId) name = *gameId() + name;
    return "file:///" + Files::assetsDir() + "/" + name;
}

std::optional<std::string> LocalContent::decrypt(std::string_view base64Text, std::string_view what) {
    std::string err;
    auto plain = decryptText(base64Text, AGameUtils::Cipher_Passwords, &err);
    // The what text only labels the log line; the caller sees a failure as an empty optional.
    if (!plain) Log::error(std::string(what) + " does not decrypt: " + err);
    return plain;
}

}  // namespace rt
