// Folder locations, whole-file reads, atomic writes and the checked path join.
#include "platform/files/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/files/names.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Holds the process-wide folder choices in one shared object and does the file work: whole reads,
// atomic replacement, folder handling and joining of outside names. Both read functions share one
// template and differ only in the container they fill. A write creates the parent folder, fills a
// temporary file beside the target and renames it into place. The folder setters take no lock and
// the getters can return references into the shared object, so folders should be set before other
// threads use them.
struct Dirs {
    std::string assets = "content/assets";
    std::string data;
    bool dataSet = false;
    std::string cache;  // empty: the data folder
};
Dirs& dirs() {
    // Built on first use, so it is ready even when called during static initialisation.
    static Dirs d;
    return d;
}

// A relative or empty $HOME is passed over for the user database entry. The last resort, ".",
// makes the result depend on the working directory.
std::string home() {
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return ".";
}

// $VAR when it names an absolute path, else $HOME/<fallback>; then "/riot-titan".
std::string xdg(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    // With XDG_DATA_HOME=/data/ the result is /data/riot-titan; an unset, empty or relative value
    // takes the fallback under the home folder.
    std::string base = v && v[0] == '/' ? std::string(v) : home() + "/" + fallback;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/riot-titan";
}

// Reads errno at the moment of the call, so it must run before another system call replaces the
// value.
std::string why() { return std::strerror(errno); }

// write may accept fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. Zero bytes succeed without a write.
bool writeAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            // A signal arrived before anything was written; the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Bytes can be any byte container with resize, size and data, here a vector or a string.
template <class Bytes>
std::optional<Bytes> readWhole(const std::string& path, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) Log::warning("files: cannot read " + path + ": " + why());
        return std::nullopt;
    }
    struct stat st {};
    // Asks the open descriptor rather than the path, so the check concerns the very file that is
    // read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::warning("files: " + path + " is not a file");
        ::close(fd);
        return std::nullopt;
    }
    if (uint64_t(st.st_size) > maxBytes) {
        Log::warning("files: " + path + " is larger than " + std::to_string(maxBytes) + " bytes; not read");
        ::close(fd);
        return std::nullopt;
    }
    // Read to the end, not to the size seen at open: the file may change meanwhile.
    Bytes out;
    // The spare byte lets the final read see the end without growing the buffer: 100 bytes fill
    // 100 of 101, and the next read returns 0. It also keeps the buffer non-empty for an empty
    // file, since doubling a size of 0 would get nowhere.
    out.resize(size_t(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == out.size()) out.resize(out.size() * 2);
        ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            Log::warning("files: cannot read " + path + ": " + why());
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0) break;
        got += size_t(r);
        // The size check above covers only the moment of opening, so the limit is applied again to
        // what has really arrived.
        if (got > maxBytes) {
            Log::warning("files: " + path + " grew past " + std::to_string(maxBytes) + " bytes while read; not read");
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    // Cuts off the spare byte and any growth that was not filled.
    out.resize(got);
    return out;
}

}  // namespace

void Files::setAssetsDir(std::string dir) { dirs().assets = std::move(dir); }

void Files::setDataDir(std::string dir) {
    dirs().data = std::move(dir);
    // A separate flag, so that even an empty string counts as a choice and dataDir() does not
    // replace it with the default.
    dirs().dataSet = true;
}

const std::string& Files::assetsDir() { return dirs().assets; }

const std::string& Files::dataDir() {
    // The default is stored on first use; later changes to the environment no longer move the
    // folder.
    if (!dirs().dataSet) setDataDir(xdgDataDir());
    return dirs().data;
}

void Files::setCacheDir(std::string dir) { dirs().cache = std::move(dir); }

// Resolved on each call, so an unset cache folder follows a later setDataDir().
const std::string& Files::cacheDir() { return dirs().cache.empty() ? dataDir() : dirs().cache; }

std::string Files::xdgDataDir() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::string Files::xdgConfigDir() { return xdg("XDG_CONFIG_HOME", ".config"); }
std::string Files::xdgStateDir() { return xdg("XDG_STATE_HOME", ".local/state"); }
std::string Files::xdgCacheDir() { return xdg("XDG_CACHE_HOME", ".cache"); }

std::optional<std::vector<uint8_t>> Files::readFile(const std::string& path, size_t maxBytes) {
    return readWhole<std::vector<uint8_t>>(path, maxBytes);
}

std::optional<std::string> Files::readText(const std::string& path, size_t maxBytes) {
    return readWhole<std::string>(path, maxBytes);
}

bool Files::writeFileAtomic(const std::string& path, std::string_view text) {
    return writeFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool Files::writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    // Together with the process id this gives simultaneous writers, in one process or several,
    // different temporary names.
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path folder = target.parent_path();
    if (!folder.empty() && !makeDirs(folder.string())) {
        Log::warning("files: cannot write " + path + ": cannot create its folder");
        return false;
    }
    // Same folder as the target, so the rename never crosses file systems.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL fails on a leftover file of the same name instead of writing into it. The target ends
    // up with this new file's mode, not the mode of the file it replaces.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::warning("files: cannot write " + path + ": " + why());
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at incomplete content.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Saved now because close and unlink may change errno before the log line is made.
    int err = errno;
    // close stands on the left so that it runs even after a failed write, and its own failure
    // counts too.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::warning("files: cannot write " + path + ": " + std::strerror(err));
        return false;
    }
    // The rename itself is kept only once the folder is synced.
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Works in two stages: the text of the name is checked and tidied first, then links are resolved
// on disk. The result is the tidied path, not the resolved one.
std::optional<std::string> Files::safeJoin(std::string_view folder, std::string_view relativeName) {
    auto refuse = [&](const char* reason) -> std::optional<std::string> {
        Log::warning("files: refused name \"" + printableName(relativeName) + "\": " + reason);
        return std::nullopt;
    };
    if (folder.empty()) return refuse("no folder to join it to");
    if (relativeName.empty()) return refuse("empty");
    if (relativeName.size() > 4096) return refuse("too long");
    if (relativeName.front() == '/') return refuse("absolute");
    for (char c : relativeName) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // names would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse("control character");
        if (c == '\\') return refuse("backslash");
    }
    std::string clean;
    size_t start = 0;
    // Running up to and including size() lets a trailing slash yield one last empty part, which is
    // skipped: "a//./b/" becomes "a/b".
    while (start <= relativeName.size()) {
        size_t end = relativeName.find('/', start);
        if (end == std::string_view::npos) end = relativeName.size();
        std::string_view part = relativeName.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return refuse("\"..\" part");
        if (part.size() > 255) return refuse("part longer than 255 bytes");
        if (!clean.empty()) clean += '/';
        clean += part;
    }
    if (clean.empty()) return refuse("names the folder itself");

    std::string base(folder);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string joined = base == "/" ? "/" + clean : base + "/" + clean;

    // A link inside the folder may point out of it: compare where both really lead.
    std::error_code ec1, ec2;
    // weakly_canonical resolves the part that exists and tidies the rest, so a file about to be
    // created can be joined as well.
    fs::path realBase = fs::weakly_canonical(fs::path(base), ec1);
    fs::path realJoined = fs::weakly_canonical(fs::path(joined), ec2);
    if (ec1 || ec2) return refuse("cannot resolve it");
    // Compares whole path parts, not characters, so /data/ab does not pass as lying inside
    // /data/a.
    auto [b, j] = std::mismatch(realBase.begin(), realBase.end(), realJoined.begin(), realJoined.end());
    if (b != realBase.end()) return refuse("leaves the folder through a link");
    if (j == realJoined.end()) return refuse("names the folder itself");
    return joined;
}

bool Files::exists(const std::string& path) {
    std::error_code ec;
    // An error while looking, such as a folder that may not be searched, also gives false.
    return fs::exists(path, ec);
}

bool Files::isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::makeDirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
    Log::warning("files: cannot create folder " + path + (ec ? ": " + ec.message() : ""));
    return false;
}

bool Files::removeFile(const std::string& path) {
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::warning("files: cannot remove " + path + ": " + why());
    return false;
}

std::vector<std::string> Files::listDir(const std::string& path) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path().filename().string());
    // Folder iteration has no fixed order; sorting gives callers the same sequence for the same
    // names.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace rt
