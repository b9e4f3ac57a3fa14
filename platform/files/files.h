// The folders the game touches: the read-only assets shipped with it (local content files),
// the persistent data folder (progress store) and the cache folder (downloaded pictures and
// GIF frames, which may be lost), plus the file operations on them. Names from outside are
// joined only through safeJoin.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Files {
public:
    static constexpr size_t kDefaultMaxRead = size_t(256) << 20;  // bytes

    static void setAssetsDir(std::string dir);
    static void setDataDir(std::string dir);
    static const std::string& assetsDir();  // "content/assets" until set
    static const std::string& dataDir();    // xdgDataDir() until set
    static void setCacheDir(std::string dir);
    static const std::string& cacheDir();   // the data folder until set (the game sets xdgCacheDir())

    // Per-user folders of the game, from the XDG variables (ignored unless absolute),
    // else under $HOME: ~/.local/share/riot-titan, ~/.config/riot-titan,
    // ~/.local/state/riot-titan (logs), ~/.cache/riot-titan. Not created here.
    static std::string xdgDataDir();
    static std::string xdgConfigDir();
    static std::string xdgStateDir();
    static std::string xdgCacheDir();

    // The whole file; none when it is missing, unreadable or larger than maxBytes
    // (a log line for the last two: a missing file is the caller's to report).
    static std::optional<std::vector<uint8_t>> readFile(const std::string& path, size_t maxBytes = kDefaultMaxRead);
    static std::optional<std::string> readText(const std::string& path, size_t maxBytes = kDefaultMaxRead);

    // Replaces the file in one step: readers see the old bytes or the new, never a part,
    // even if the process dies midway. Creates missing parent folders. False, with a
    // log line, on failure; the old file is then untouched.
    static bool writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes);
    static bool writeFileAtomic(const std::string& path, std::string_view text);

    // "<folder>/<relativeName>" when the name stays inside the folder: refuses, with a
    // log line, empty and absolute names, ".." parts, backslashes, control characters,
    // parts longer than 255 bytes, and names that leave the folder through a link.
    // "." parts and doubled slashes are dropped.
    static std::optional<std::string> safeJoin(std::string_view folder, std::string_view relativeName);

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    static bool makeDirs(const std::string& path);  // true when the folder exists afterwards
    static bool removeFile(const std::string& path);  // true when no file is left there
    // Names in the folder (files and folders), sorted; empty when it is missing.
    static std::vector<std::string> listDir(const std::string& path);
};

}  // namespace rt
