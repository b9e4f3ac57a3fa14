/*
 * Holds the GIFs in memory and mirrors them to the cache folder. Constructing a MyGifManager whose
 * entry is not whole starts writeEntry on a worker, and the future goes into the list behind
 * writes(); settleWrites later collects the result and logs a failure. isWhole first waits for a
 * write of the same entry, so it judges finished files. Reading goes the other way:
 * parseDescriptor gives the delays, and their number says how many frames readFrame must load.
 */
#include "startup/MyGifs.h"

#include <charconv>
#include <cstdio>
#include <future>
#include <mutex>

#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/names.h"
#include "platform/media/image_codec.h"

namespace rt {

namespace {
std::string frameFile(const std::string& base, size_t k) { return base + std::to_string(k) + MyGifManager::kTextureExtention; }

// Writes under way, by entry base: each gives its failure text ("" when whole) when done.
struct PendingWrite {
    std::string base;
    std::future<std::string> done;
};
// The list has no lock. Workers never touch it, so everything that reaches it has to run on one
// thread. Its futures come from std::async and block when destroyed, so a write still running at
// exit is waited for.
std::vector<PendingWrite>& writes() {
    static std::vector<PendingWrite> w;
    return w;
}

// Logs and forgets the writes that are done (or, with `base`, waits for that entry's first).
void settleWrites(const std::string* base) {
    auto& w = writes();
    for (size_t i = 0; i < w.size();) {
        if (base && w[i].base == *base) w[i].done.wait();
        // A zero timeout only asks for the state, so writes of other entries that are still
        // running are stepped over without blocking.
        if (w[i].done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        std::string err = w[i].done.get();
        if (!err.empty()) Log::error("gif cache: " + err);
        // The next write slides into slot i, so i stays where it is.
        w.erase(w.begin() + long(i));
    }
}

// Frames first, each to a temporary name and renamed; the descriptor last marks it whole.
// Runs on a worker: it reads the frames' pixels, which nothing changes once decoded.
std::string writeEntry(std::string base, GifDescriptor d, std::vector<MyGifFrame> frames) {
    // A failure returns before the descriptor is written. Frames already on disk stay, but without
    // the .txt the entry does not count as whole, and the next construction under that name writes
    // it again from frame 0.
    for (size_t k = 0; k < frames.size(); ++k) {
        std::vector<uint8_t> png;
        std::string file = base + std::to_string(k) + MyGifManager::kTextureExtention;
        if (!frames[k].texture || !encodePng(*frames[k].texture, png))
            return "frame " + std::to_string(k) + " of " + d.name + " cannot be encoded; the entry stays incomplete";
        if (!Files::writeFileAtomic(file, png))
            return "frame " + std::to_string(k) + " of " + d.name + " cannot be written to " + file + "; the entry stays incomplete";
        // The descriptor arrives with no delays and gains one per frame written, so three frames
        // give 5 + 3 = 8 lines.
        d.delays.push_back(frames[k].delay);
    }
    if (!Files::writeFileAtomic(base + ".txt", MyGifManager::descriptorText(d)))
        return "the descriptor of " + d.name + " cannot be written to " + base + ".txt; the entry stays incomplete";
    return {};
}

// The whole text must be a number that fits an int: "12" gives 12, while "12px", "+5", an empty
// text and an overflowing value give none.
std::optional<int> parseInt(std::string_view s) {
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Decimal with "." or "," as the separator, whatever the locale.
std::optional<float> parseDelay(std::string_view s) {
    // Works on a copy because from_chars accepts only a point: "0,08" becomes "0.08". Negative
    // delays and trailing characters are refused below.
    std::string t(s);
    for (char& c : t)
        if (c == ',') c = '.';
    float v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || v < 0) return std::nullopt;
    return v;
}
}  // namespace

std::optional<std::string> MyGifManager::base(std::string_view name) {
    if (!isValidPackageName(name)) {
        Log::warning("gif cache: refused name " + printableName(name));
        return std::nullopt;
    }
    auto p = Files::safeJoin(Files::cacheDir(), std::string(name) + kKey);
    return p;
}

// Answers false for a refused name without the log line base writes. It can block the caller while
// a worker finishes this entry. Only frame 0 is looked for, so a later frame that is missing shows
// up first in readFrame.
bool MyGifManager::isWhole(std::string_view name) {
    if (!isValidPackageName(name)) return false;
    auto b = Files::safeJoin(Files::cacheDir(), std::string(name) + kKey);
    if (b) settleWrites(&*b);  // an entry this run is still writing is whole once it is written
    return b && Files::exists(*b + ".txt") && Files::exists(frameFile(*b, 0));
}

std::string MyGifManager::descriptorText(const GifDescriptor& d) {
    std::string s = d.name + "\n" + std::to_string(d.id) + "\n" + std::to_string(d.loopCount) + "\n" +
                    std::to_string(d.width) + "\n" + std::to_string(d.height);
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // which fits easily in 32 characters.
    char buf[32];
    for (float delay : d.delays) {
        auto r = std::to_chars(buf, buf + sizeof buf, delay);  // always "." whatever the locale
        s += "\n";
        s.append(buf, r.ptr);
    }
    return s;
}

// Expects exactly what descriptorText writes, with no newline at the end: a trailing one would add
// an empty last line, which fails as a bad delay.
std::optional<GifDescriptor> MyGifManager::parseDescriptor(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    // The test is <= so that the text after the last newline still counts as a line; pos then
    // becomes size + 1 and the loop ends. An empty text gives one empty line and fails the count
    // below.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view l = text.substr(pos, nl - pos);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        pos = nl + 1;
    }
    if (lines.size() < 5) {
        Log::error("gif cache: descriptor has " + std::to_string(lines.size()) + " lines, needs at least 5");
        return std::nullopt;
    }
    GifDescriptor d;
    d.name = std::string(lines[0]);
    auto id = parseInt(lines[1]), loop = parseInt(lines[2]), w = parseInt(lines[3]), h = parseInt(lines[4]);
    if (!id || !loop || !w || !h) {
        Log::error("gif cache: descriptor of " + printableName(d.name) + " has a non-numeric header line");
        return std::nullopt;
    }
    d.id = *id, d.loopCount = *loop, d.width = *w, d.height = *h;
    for (size_t i = 5; i < lines.size(); ++i) {
        auto v = parseDelay(lines[i]);
        if (!v) {
            Log::error("gif cache: descriptor of " + printableName(d.name) + " has a bad delay on line " + std::to_string(i + 1));
            return std::nullopt;
        }
        d.delays.push_back(*v);
    }
    return d;
}

std::shared_ptr<Texture> MyGifManager::readFrame(const std::string& base, size_t k) {
    const std::string f = frameFile(base, k);
    if (!Files::exists(f)) {
        Log::error("gif cache: frame " + std::to_string(k) + " is missing: " + f);
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    std::string err;
    if (!loadImageFile(f, *t, err)) {
        Log::error("gif cache: " + err);
        return nullptr;
    }
    // The same filtering the download path sets, so a GIF looks alike from disk and from the
    // network.
    t->smooth = false, t->repeat = false;
    return t;
}

MyGifManager::MyGifManager(std::string name, int id, std::vector<MyGifFrame> frames, int loopcount, int width, int height)
    : Name(std::move(name)), ID(id), MyGif(std::move(frames)), LoopCount(loopcount), Width(width), Height(height) {
    auto b = base(Name);
    if (!b || isWhole(Name)) return;
    reportWrites();
    // The worker gets its own copy of the frame list. That copies shared pointers, not pixels, and
    // keeps the textures alive until the write ends, even if this object goes first. The delays
    // are left empty for writeEntry to fill.
    writes().push_back({*b, std::async(std::launch::async, writeEntry, *b, GifDescriptor{Name, ID, LoopCount, Width, Height, {}}, MyGif)});
    written_ = true;
}

void MyGifManager::reportWrites() { settleWrites(nullptr); }

void MyGifManager::finishWrites() {
    for (auto& w : writes()) w.done.wait();
    settleWrites(nullptr);
}

void MyGifManager::removeEntry(const std::string& base) {
    Files::removeFile(base + ".txt");  // first: the entry is no longer whole
    for (size_t k = 0; Files::exists(frameFile(base, k)); ++k) Files::removeFile(frameFile(base, k));
    Log::warning("gif cache: removed the damaged entry " + base + "*; it is fetched again when next wanted");
}

std::shared_ptr<MyGifManager> MyGifs::find(std::string_view name) const {
    for (auto& g : allGifs)
        if (g->Name == name) return g;
    return nullptr;
}

bool MyGifs::Exists(std::string_view url) const { return find(url) != nullptr || MyGifManager::isWhole(url); }

// Appends without looking for a duplicate; MyGifHandler asks ExistInArray first. With two entries
// of one name, find would return the older.
void MyGifs::AddGif(std::string name, int id, std::vector<MyGifFrame> frames, int loopcount, int width, int height) {
    if (!isValidPackageName(name)) {
        Log::warning("gif cache: not added, refused name " + printableName(name));
        return;
    }
    allGifs.push_back(std::make_shared<MyGifManager>(std::move(name), id, std::move(frames), loopcount, width, height));
}

// Looks in memory, then on disk, and never downloads. A damaged entry is removed and gives null,
// and the list grows only after every frame has loaded.
std::shared_ptr<MyGifManager> MyGifs::Get(std::string_view url) {
    if (auto g = find(url)) {
        Log::info("called");
        return g;
    }
    auto b = MyGifManager::base(url);
    // No wait for pending writes is needed here: the descriptor is renamed into place last, so
    // once it exists its frames do too.
    if (!b || !Files::exists(*b + ".txt")) return nullptr;
    auto text = Files::readText(*b + ".txt", 64 * 1024);
    auto d = text ? MyGifManager::parseDescriptor(*text) : std::nullopt;
    if (!d) {
        MyGifManager::removeEntry(*b);
        return nullptr;
    }
    std::vector<MyGifFrame> frames;
    for (size_t k = 0; k < d->delays.size(); ++k) {
        auto t = MyGifManager::readFrame(*b, k);
        if (!t) {
            MyGifManager::removeEntry(*b);
            return nullptr;
        }
        frames.push_back({std::move(t), d->delays[k]});
    }
    auto g = std::make_shared<MyGifManager>(std::string(url), d->id, std::move(frames), d->loopCount, d->width, d->height);
    allGifs.push_back(g);
    return g;
}

}  // namespace rt
