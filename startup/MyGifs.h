// Cross-promotion GIFs: one cached GIF (MyGifManager, whose construction writes its cache
// entry) and the in-memory list (MyGifs). A cache entry for name N in the cache folder is
// N_gif_0.png, N_gif_1.png ... (frame k in file k) and the descriptor N_gif_.txt, written
// last: an entry is whole only when its descriptor exists, and a partial one is rewritten.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/texture.h"

namespace rt {

struct MyGifFrame {
    std::shared_ptr<Texture> texture;
    float delay = 0;  // seconds
};

struct GifDescriptor {
    std::string name;
    int id = 0, loopCount = 0, width = 0, height = 0;
    std::vector<float> delays;  // one per frame
};

class MyGifManager {
public:
    static constexpr const char* kKey = "_gif_";
    static constexpr const char* kTextureExtention = ".png";

    std::string Name;
    int ID = 0;
    std::vector<MyGifFrame> MyGif;
    int LoopCount = 0, Width = 0, Height = 0;
    std::string Key = kKey;
    std::string TextureExtention = kTextureExtention;

    // Sets the fields and writes the cache entry unless a whole one exists.
    MyGifManager(std::string name, int id, std::vector<MyGifFrame> frames, int loopcount, int width, int height);

    // cache folder + "/" + name + "_gif_"; none, with a log line, for a name that is not a package name.
    static std::optional<std::string> base(std::string_view name);
    static bool isWhole(std::string_view name);  // descriptor and frame 0 on disk
    // Descriptor text: name, id, loop count, width, height, then one delay per line ("." decimals).
    static std::string descriptorText(const GifDescriptor& d);
    // Parses a descriptor ("." or "," decimals); none, with an error logged, when malformed.
    static std::optional<GifDescriptor> parseDescriptor(std::string_view text);
    // Reads frame k of an entry; null when missing or not a picture.
    static std::shared_ptr<Texture> readFrame(const std::string& base, size_t k);
    bool written() const { return written_; }  // this construction wrote (or is writing) files

    // Entries are encoded and written on worker threads, so the frame loop never waits on
    // PNG encoding (isWhole waits for an entry still being written, the only reader that
    // could see it half-done). This logs the writes that failed since the last call.
    static void reportWrites();
    // Waits for every write under way, then reports them (tests; the next start reads them).
    static void finishWrites();
    // Removes an entry's descriptor and frames: a damaged entry is fetched again.
    static void removeEntry(const std::string& base);

private:
    bool written_ = false;
};

class MyGifs {
public:
    std::vector<std::shared_ptr<MyGifManager>> allGifs;  // in insertion order
    const char* Key() const { return MyGifManager::kKey; }
    const char* TextureExtention() const { return MyGifManager::kTextureExtention; }

    bool Exists(std::string_view url) const;
    void AddGif(std::string name, int id, std::vector<MyGifFrame> frames, int loopcount, int width, int height);
    // The entry of that name, else loaded whole from disk and appended; null when there is none.
    std::shared_ptr<MyGifManager> Get(std::string_view url);
    std::shared_ptr<MyGifManager> find(std::string_view name) const;
};

}  // namespace rt
