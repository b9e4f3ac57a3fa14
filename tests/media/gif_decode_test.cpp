// GIF decoding: composition (palettes, transparency, disposal, interlace), delays and loop
// count, and hostile files refused before their pixels are read. The GIFs are written here
// with giflib's encoder, or by hand where a header has to lie.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <gif_lib.h>

#include <array>
#include <chrono>
#include <vector>

#include "platform/media/gif_decode.h"

using namespace rt;
using Bytes = std::vector<uint8_t>;
using Rgb = std::array<uint8_t, 3>;

namespace {

// One frame as writeGif is asked to write it. With gce false no control block goes out, so
// disposal, transparent and delayCs have no effect; with localPalette empty the frame takes its
// colours from the global table.
struct FramePlan {
    int left = 0, top = 0, w = 1, h = 1;
    std::vector<uint8_t> indices;  // w*h, rows top to bottom
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    // Hundredths of a second, the unit of the GIF control block: 10 decodes to 0.1 s and 250 to
    // 2.5 s.
    int delayCs = 0;
    bool gce = true;
    bool interlace = false;
    std::vector<Rgb> localPalette;
};

// GIF colour tables hold a power of two of entries and giflib refuses other counts, so the size is
// doubled from 2 until the colours fit and the rest stays black: 3 colours give a table of 4. The
// caller owns the result and frees it with GifFreeMapObject.
ColorMapObject* mapOf(const std::vector<Rgb>& colors) {
    int n = 2;
    while (n < int(colors.size())) n *= 2;
    std::vector<GifColorType> c(size_t(n), GifColorType{0, 0, 0});
    for (size_t i = 0; i < colors.size(); ++i) c[i] = {colors[i][0], colors[i][1], colors[i][2]};
    return GifMakeMapObject(n, c.data());
}

// Encodes the frames into memory in the order the format demands: screen descriptor, loop block,
// then for each frame its control block, descriptor and rows. A negative loop leaves the loop
// block out. Each plan must hold w*h indices, because rows are cut from them by position without a
// check.
Bytes writeGif(int w, int h, const std::vector<Rgb>& global, const std::vector<FramePlan>& frames, int loop = -1) {
    Bytes out;
    int err = 0;
    // giflib hands back &out as UserData and calls this for each piece it writes. Returning n
    // reports the whole piece as written; a smaller number would count as a write error.
    GifFileType* g = EGifOpen(&out, [](GifFileType* f, const GifByteType* d, int n) {
        auto* v = static_cast<Bytes*>(f->UserData);
        v->insert(v->end(), d, d + n);
        return n;
    }, &err);
    // Must come before the screen descriptor, which writes the signature: extension blocks belong
    // to GIF89a.
    EGifSetGifVersion(g, true);
    ColorMapObject* gm = global.empty() ? nullptr : mapOf(global);
    EGifPutScreenDesc(g, w, h, 8, 0, gm);
    // giflib keeps its own copy of the map, so ours can go as soon as the descriptor is written.
    if (gm) GifFreeMapObject(gm);
    if (loop >= 0) {
        const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // The count is stored low byte first after the sub-block's id of 1, so a loop of 3 is
        // written as 1, 3, 0.
        const GifByteType sub[] = {1, GifByteType(loop & 255), GifByteType(loop >> 8)};
        EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(g, 11, app);
        EGifPutExtensionBlock(g, 3, sub);
        EGifPutExtensionTrailer(g);
    }
    for (const FramePlan& f : frames) {
        if (f.gce) {
            // The control block applies to the image that follows it, so it has to be written
            // before the image descriptor.
            GraphicsControlBlock gcb{f.disposal, false, f.delayCs, f.transparent};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        }
        ColorMapObject* lm = f.localPalette.empty() ? nullptr : mapOf(f.localPalette);
        EGifPutImageDesc(g, f.left, f.top, f.w, f.h, f.interlace, lm);
        if (lm) GifFreeMapObject(lm);
        std::vector<int> rows;
        if (f.interlace) {
            // The interlace flag only marks the frame; giflib writes rows in the order they are
            // handed over, so the four passes are laid out here. Ten rows go out as 0, 8, then 4,
            // then 2, 6, then 1, 3, 5, 7, 9.
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < f.h; y += step) rows.push_back(y);
        } else {
            for (int y = 0; y < f.h; ++y) rows.push_back(y);
        }
        for (int y : rows) {
            // A copy, because EGifPutLine wants a mutable line and the plan is const.
            std::vector<GifPixelType> line(f.indices.begin() + y * f.w, f.indices.begin() + (y + 1) * f.w);
            EGifPutLine(g, line.data(), f.w);
        }
    }
    // Writes the trailer and frees g, so out is a complete file only after this call.
    EGifCloseFile(g, &err);
    return out;
}

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
const std::vector<Rgb> kPalette{kRed, kGreen, kBlue, kWhite};

// Rows run top to bottom with four bytes a pixel: in a texture 4 wide, (2,1) starts at byte
// (1*4+2)*4 = 24. The position must lie inside the texture.
std::array<uint8_t, 4> px(const GifFrame& f, int x, int y) {
    const uint8_t* p = &f.texture.rgba[(size_t(y) * f.texture.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
std::array<uint8_t, 4> opaque(Rgb c) { return {c[0], c[1], c[2], 255}; }
const std::array<uint8_t, 4> kClear{0, 0, 0, 0};

// A one-colour frame with every other field at its default; tests then change just the fields they
// are about.
FramePlan fill(int l, int t, int w, int h, uint8_t index) {
    FramePlan f;
    f.left = l, f.top = t, f.w = w, f.h = h;
    f.indices.assign(size_t(w * h), index);
    return f;
}

}  // namespace

TEST(GifDecode, ComposesFramesOverTheCanvasWithTransparencyDelaysAndLoopCount) {
    FramePlan first = fill(0, 0, 4, 3, 0);  // all red
    first.delayCs = 10;
    FramePlan second = fill(1, 1, 2, 1, 1);  // green over (1,1), (2,1) is transparent
    // Index 1 of this 2x1 frame is canvas pixel (2,1), since the frame starts at (1,1). Entry 3 is
    // white in the palette, so a decoder that ignored transparency would show white there instead
    // of the red beneath.
    second.indices[1] = 3;
    second.transparent = 3;
    second.delayCs = 250;
    Bytes bytes = writeGif(4, 3, kPalette, {first, second}, 0);
    GifImage g;
    std::string err;
    ASSERT_TRUE(decodeGif(bytes, g, err)) << err;
    EXPECT_EQ(g.width, 4);
    EXPECT_EQ(g.height, 3);
    EXPECT_EQ(g.loopCount, 0);
    ASSERT_EQ(g.frames.size(), 2u);
    EXPECT_FLOAT_EQ(g.frames[0].delay, 0.1f);
    EXPECT_FLOAT_EQ(g.frames[1].delay, 2.5f);
    for (const auto& f : g.frames) {
        EXPECT_EQ(f.texture.width, 4);
        // Each frame comes back as a whole 4x3 canvas, although the second one covers only two
        // pixels.
        EXPECT_EQ(f.texture.rgba.size(), 4u * 3 * 4);
        EXPECT_FALSE(f.texture.repeat);
        EXPECT_FALSE(f.texture.smooth);
    }
    EXPECT_EQ(px(g.frames[0], 1, 1), opaque(kRed));
    EXPECT_EQ(px(g.frames[1], 1, 1), opaque(kGreen));
    EXPECT_EQ(px(g.frames[1], 2, 1), opaque(kRed)) << "a transparent index keeps what was there";
    EXPECT_EQ(px(g.frames[1], 0, 0), opaque(kRed));
}

TEST(GifDecode, DisposalOfTheFrameBeforeDecidesWhatTheNextOneShowsBeneath) {
    // Frame 0 red everywhere (kept); frame 1 draws green at (0,0) with the disposal under test;
    // frame 2 draws blue at (3,2) only. What is left at (0,0) in frame 2?
    struct Case { int disposal; std::array<uint8_t, 4> at00; const char* name; };
    for (auto c : {Case{DISPOSAL_UNSPECIFIED, opaque(kGreen), "unspecified keeps"},
                   Case{DISPOSE_DO_NOT, opaque(kGreen), "do not dispose keeps"},
                   Case{DISPOSE_BACKGROUND, kClear, "background clears to transparent"},
                   Case{DISPOSE_PREVIOUS, opaque(kRed), "previous restores the canvas"}}) {
        SCOPED_TRACE(c.name);
        FramePlan a = fill(0, 0, 4, 3, 0);
        a.disposal = DISPOSE_DO_NOT;
        FramePlan b = fill(0, 0, 1, 1, 1);
        b.disposal = c.disposal;
        FramePlan d = fill(3, 2, 1, 1, 2);
        GifImage g;
        std::string err;
        ASSERT_TRUE(decodeGif(writeGif(4, 3, kPalette, {a, b, d}), g, err)) << err;
        ASSERT_EQ(g.frames.size(), 3u);
        // Disposal acts after a frame has been shown, so frame 1 itself is green at (0,0) in all
        // the cases and the difference appears only in frame 2.
        EXPECT_EQ(px(g.frames[1], 0, 0), opaque(kGreen));
        EXPECT_EQ(px(g.frames[2], 0, 0), c.at00);
        EXPECT_EQ(px(g.frames[2], 3, 2), opaque(kBlue));
        EXPECT_EQ(px(g.frames[2], 1, 1), opaque(kRed)) << "only the disposed frame's rectangle changes";
    }
}

TEST(GifDecode, LocalPaletteInterlaceAndMissingLoopBlock) {
    FramePlan f = fill(0, 0, 1, 10, 0);
    // Neighbouring rows differ in colour, so rows left in stored order are caught: row 1 would
    // show the colour of row 8, index 0 instead of 1.
    for (int y = 0; y < 10; ++y) f.indices[size_t(y)] = uint8_t(y % 4);
    f.interlace = true;
    f.localPalette = {kWhite, kBlue, kGreen, kRed};  // reversed: the local one wins
    f.gce = false;
    GifImage g;
    std::string err;
    ASSERT_TRUE(decodeGif(writeGif(1, 10, kPalette, {f}), g, err)) << err;
    EXPECT_EQ(g.loopCount, -1);
    ASSERT_EQ(g.frames.size(), 1u);
    EXPECT_EQ(g.frames[0].delay, 0.0f);
    const Rgb expect[4] = {kWhite, kBlue, kGreen, kRed};
    for (int y = 0; y < 10; ++y) EXPECT_EQ(px(g.frames[0], 0, y), opaque(expect[y % 4])) << "row " << y;

    GifImage h;
    ASSERT_TRUE(decodeGif(writeGif(2, 2, kPalette, {fill(0, 0, 2, 2, 1)}, 3), h, err)) << err;
    EXPECT_EQ(h.loopCount, 3);
}

namespace {

// A GIF whose header says what we like: canvas, one frame descriptor, two data bytes.
Bytes liar(int cw, int ch, int left, int top, int fw, int fh, bool palette = true) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    // GIF stores its 16-bit numbers low byte first: 4096 becomes 0, 16.
    auto u16 = [&](int v) { b.push_back(uint8_t(v & 255)), b.push_back(uint8_t(v >> 8)); };
    u16(cw), u16(ch);
    if (palette)
        b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});  // 2-colour global table
    else
        b.insert(b.end(), {0, 0, 0});
    b.push_back(0x2c);
    u16(left), u16(top), u16(fw), u16(fh);
    b.insert(b.end(), {0, 2, 2, 0x4c, 0x01, 0, 0x3b});
    return b;
}

}  // namespace

// The largest single block asked of operator new while a test runs (vectors of pixels).
std::atomic<size_t> g_largestNew{0};

// The frames are single dots, yet two of them are refused on this canvas, so the budget has to
// count the full canvas for each frame and not the frame's own rectangle.
TEST(GifDecode, ThePixelBudgetHoldsFromTheHeadersBeforeAnyFrameIsAllocated) {
    // A few hundred bytes each: a 4096x4096 canvas with one-pixel frames.
    FramePlan dot = fill(0, 0, 1, 1, 1);
    struct Case { int frames; bool ok; };
    for (auto c : {Case{2, false}, Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(c.frames);
        Bytes bytes = writeGif(4096, 4096, kPalette, std::vector<FramePlan>(size_t(c.frames), dot));
        ASSERT_LT(bytes.size(), 4096u);
        GifImage g;
        std::string err;
        // Reset after writeGif, so that the encoder's own blocks do not count towards the
        // decoder's largest one.
        g_largestNew = 0;
        EXPECT_EQ(decodeGif(bytes, g, err), c.ok) << err;
        if (c.ok) {
            ASSERT_EQ(g.frames.size(), 1u);
            // One RGBA canvas is 4096*4096*4 = 67108864 bytes, or 64 MiB. The refused cases must
            // stay under 1 MiB, which leaves room for small bookkeeping but not for a canvas.
            EXPECT_LE(g_largestNew.load(), size_t(4096) * 4096 * 4) << "no block beyond the one frame";
        } else {
            EXPECT_NE(err.find("budget"), std::string::npos) << err;
            EXPECT_LT(g_largestNew.load(), size_t(1) << 20) << "refused before the canvas or any frame was allocated";
        }
    }
}

TEST(GifDecode, RefusesHostileAndBrokenFilesBeforeReadingPixels) {
    FramePlan tiny = fill(0, 0, 1, 1, 0);
    std::vector<FramePlan> many(513, tiny);
    Bytes whole = writeGif(4, 4, kPalette, {fill(0, 0, 4, 4, 1)});
    // The last six bytes hold the trailer and the end of the image data, so the headers stay whole
    // and the failure comes from the pixels.
    Bytes truncated(whole.begin(), whole.begin() + long(whole.size()) - 6);
    struct Case { const char* name; Bytes bytes; const char* why; GifLimits limits; };
    // Each file is paired with words its error must contain, so a refusal for another reason fails
    // too. The frame past the right edge ends at 8+4 = 12 on a canvas 10 wide; the pixel budget
    // case needs 3*100*100 = 30000 pixels against a limit of 25000.
    const Case cases[] = {
        {"huge frame in a small canvas", liar(10, 10, 0, 0, 65535, 65535), "leaves the 10x10 canvas", {}},
        {"frame past the right edge", liar(10, 10, 8, 0, 4, 2), "leaves", {}},
        {"huge canvas", liar(65535, 65535, 0, 0, 1, 1), "canvas 65535x65535 is over 4096x4096", {}},
        {"zero canvas", liar(0, 5, 0, 0, 1, 1), "canvas 0x5", {}},
        {"513 frames", writeGif(2, 2, kPalette, many), "more than 512 frames", {}},
        {"pixel budget", writeGif(100, 100, kPalette, {tiny, tiny, tiny}), "budget", {4096, 4096, 512, 25000}},
        {"no palette", liar(2, 2, 0, 0, 1, 1, false), "no colour table", {}},
        {"truncated pixels", truncated, "truncated", {}},
        {"not a GIF", Bytes{'P', 'N', 'G', 0, 0, 0, 0}, "not a GIF", {}},
        {"no frame", Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x3b}, "no frame", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifImage g;
        g.width = -7;  // untouched on failure
        std::string err;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(decodeGif(c.bytes, g, err, c.limits));
        // A decoder that walked the claimed 65535x65535 area would have over four billion pixels
        // to visit, which this bound would expose.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
        EXPECT_EQ(g.width, -7);
        EXPECT_TRUE(g.frames.empty());
    }
}

// Kept out of line: inlined into this file's vector code, GCC 12 at -O2 takes the free below
// for a mismatch with the operator new it sees (-Wmismatched-new-delete).
__attribute__((noinline)) void* operator new(size_t n) {
    // Keeps a running maximum without a lock. A failed exchange reloads l, so the loop ends once
    // another thread has stored something at least as large: with n 300, l going from 100 to 500
    // stops it.
    size_t l = g_largestNew.load();
    while (n > l && !g_largestNew.compare_exchange_weak(l, n)) {}
    // malloc(0) may return null, while operator new must return a usable pointer even for zero
    // bytes, hence the 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms of delete go to free because the replaced operator new takes its memory from malloc.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }
