// The last step of a frame done on the CPU, for a software GL: the scene picture stretched over
// the window (bilinear, sampled as a texture with clamp to edge is) with the UI layer laid over
// it where it covers, written straight into the window's own pixels. On llvmpipe the same
// stretch as a full-screen draw shades every window pixel through its general texture path,
// about 10 ms of raster-thread time a frame at 1280x720; this takes about 1.
//
//   FrameCompose c;
//   c.scene = rgba; c.sceneW = 896; c.sceneH = 504;             // as glReadPixels gives it
//   c.squares = ui; c.slots = places; c.tile = 32;              // optional
//   c.dest = pixels; c.w = 1280; c.h = 720; c.pitch = 5120; c.bgr = true;
//   c.prepare();
//   c.run(0, 360, scratchA);  c.run(360, 720, scratchB);        // on two threads (or ComposeThreads)
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

struct FrameCompose {
    // The scene: sceneW x sceneH RGBA8 pixels, rows bottom to top (as GL reads them back). It
    // may come a band of rows at a time, so that only a band is kept: `scene` then holds GL
    // rows from sceneFirstRow on, and only the window rows whose samples lie in it are written
    // (rowsWithin).
    const uint8_t* scene = nullptr;
    int sceneW = 0, sceneH = 0;
    int sceneFirstRow = 0;
    // The UI layer in squares of tile x tile premultiplied pixels (colour times cover, alpha
    // fourth; rows from the top) in the destination's channel order: slots gives each square of
    // the window (row by row from the top left) its place in `squares`, -1 where no UI covers.
    // Null squares: no layer.
    const uint8_t* squares = nullptr;
    const int32_t* slots = nullptr;
    int tile = 32;
    // The window: w x h pixels of 4 bytes, rows top to bottom, `pitch` bytes apart. bgr: bytes
    // blue, green, red, then 255 (else red, green, blue, 255).
    uint8_t* dest = nullptr;
    int w = 0, h = 0, pitch = 0;
    bool bgr = true;

    // Works out each window column's and row's source pixels and weights (allocates only
    // when a size or the channel order changed).
    void prepare();
    // Writes window rows [y0, y1) from the top, using `scratch` (scratchSize() bytes of its own:
    // rows may be split between threads).
    void run(int y0, int y1, uint8_t* scratch) const;
    size_t scratchSize() const { return size_t(sceneW + 4) * 4; }
    // After prepare(): the first window row from which on every row samples only GL rows
    // before `end` (the window rows [rowsWithin(end), h) of a scene read up to row end). Going
    // up the scene band by band, with one row of overlap, the window is written bottom up.
    int rowsWithin(int end) const;

    // Whether this CPU has the instructions the fast path needs (SSSE3, any x86-64 since about
    // 2011): without them frames are better left to the GL. simd = false takes the plain path
    // (the same pixels, slower: for tests).
    static bool fast();
    bool simd = true;

private:
    struct Tap {
        int32_t first;  // source pixel (column) or row
        int8_t weight;  // of the next one, 0..64 (the first has 64 - weight)
    };
    std::vector<Tap> cols_, rows_;
    // Per pair of window columns, for the fast path: the first source pixel of the four the
    // pair reads, which bytes of those go where, and their weights.
    struct Pair {
        alignas(16) uint8_t shuffle[16];
        alignas(16) int8_t weights[16];
        int32_t first;
    };
    std::vector<Pair> pairs_;
    int preparedFor_[5] = {};
};

// Runs a compose over the rows of the window split between the calling thread and one of its
// own (started at first use, kept until destroyed).
class ComposeThreads {
public:
    ComposeThreads() = default;
    ~ComposeThreads();
    ComposeThreads(const ComposeThreads&) = delete;
    ComposeThreads& operator=(const ComposeThreads&) = delete;

    // Window rows [y0, y1) (y1 < 0: to the bottom).
    void run(FrameCompose& c, int y0 = 0, int y1 = -1);

private:
    void loop();
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const FrameCompose* job_ = nullptr;
    int split_ = 0, end_ = 0;
    bool busy_ = false, quit_ = false;
    std::vector<uint8_t> scratch_[2];
};

}  // namespace rt
