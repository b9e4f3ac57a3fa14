/*
 * Turns a package name and suffix into a checked path in the cache folder, starts picture
 * downloads and stores their bytes.
 */
#include "startup/PictureCache.h"

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/net/download.h"

namespace rt {

std::optional<std::string> PictureCache::file(std::string_view package, std::string_view suffix) {
    if (!isValidPackageName(package)) {
        Log::warning("picture cache: refused package name " + printableName(package));
        return std::nullopt;
    }
    return Files::safeJoin(Files::cacheDir(), std::string(package) + std::string(suffix));
}

std::shared_ptr<Download> PictureCache::fetch(const std::string& url, Component& c) {
    return Download::start(url, DownloadOptions::picture().askedBy(c));
}

// Writes the bytes as received, without encoding them again. A download that is not ok writes
// nothing, so a picture already at that path stays.
bool PictureCache::keep(const Download& d, const std::string& path) {
    if (!d.ok()) return false;
    return Files::writeFileAtomic(path, std::span<const uint8_t>(d.bytes()));
}

}  // namespace rt
