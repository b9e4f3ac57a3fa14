// GIF decoding record by record through giflib: each frame's descriptor is checked before
// its pixels are read (giflib's whole-file reader allocates whatever a header claims), then
// the frame is drawn over the canvas with its palette, transparency and disposal.
#include "platform/media/gif_decode.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>

namespace rt {

namespace {

// A cursor over the caller's bytes, which are borrowed and not copied. pos never passes size,
// because readBytes clamps each step; decodeGif also looks at pos to tell whether the input has
// run out.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// giflib's input callback; UserData is the Reader given to DGifOpen. Near the end it hands over
// what is left: with 10 bytes remaining and 16 asked for it returns 10, then 0, and giflib treats
// the short count as a read error. A negative n counts as 0, since cast straight to size_t it
// would become huge.
int readBytes(GifFileType* gif, GifByteType* buf, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    const size_t take = std::min(size_t(n < 0 ? 0 : n), r->size - r->pos);
    std::memcpy(buf, r->data + r->pos, take);
    r->pos += take;
    return int(take);
}

// Deleter for the unique_ptr in decodeGif, so each early return there also frees giflib's state.
// The close error is dropped because the result is already decided by then.
struct Closer {
    void operator()(GifFileType* g) const {
        int e = 0;
        DGifCloseFile(g, &e);
    }
};

std::string dims(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// GifErrorString gives null for a code it does not know, and a std::string must not be built from
// null.
std::string gifError(GifFileType* g) {
    const char* s = GifErrorString(g->Error);
    return s ? s : "unknown giflib error";
}

// What is wrong with frame `index` (0-based) of a W x H canvas, or "": its place on the
// canvas, the frame count and the pixel budget counting this frame.
std::string frameFault(const GifImageDesc& d, int index, int W, int H, const GifLimits& limits) {
    if (index >= limits.maxFrames) return "GIF has more than " + std::to_string(limits.maxFrames) + " frames";
    if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 || d.Left > W - d.Width || d.Top > H - d.Height)
        return "frame " + std::to_string(index) + " at " + std::to_string(d.Left) + "," + std::to_string(d.Top) + " size " +
               dims(d.Width, d.Height) + " leaves the " + dims(W, H) + " canvas";
    if (uint64_t(index + 1) * uint64_t(W) * uint64_t(H) > limits.maxTotalPixels)
        return "GIF of " + std::to_string(index + 1) + "+ frames at " + dims(W, H) + " is over the budget of " +
               std::to_string(limits.maxTotalPixels) + " pixels";
    return {};
}

// The first pass: every record read, no pixel decoded. Counts the frames and checks each
// frame's place on the canvas, so the pixel budget holds before any frame is allocated.
bool scanFrames(const uint8_t* data, size_t size, int W, int H, const GifLimits& limits, int& frames, std::string& err) {
    Reader reader{data, size};
    int openError = 0;
    std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&reader, readBytes, &openError));
    if (!gif) {
        const char* s = GifErrorString(openError);
        err = std::string("unreadable GIF header: ") + (s ? s : "?");
        return false;
    }
    frames = 0;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            if (frames > 0 && reader.pos >= reader.size) return true;  // trailer missing after whole frames
            err = "damaged GIF: " + gifError(gif.get());
            return false;
        }
        if (type == TERMINATE_RECORD_TYPE) return true;
        GifByteType* block = nullptr;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
                err = "damaged GIF extension: " + gifError(gif.get());
                return false;
            }
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    err = "damaged GIF extension: " + gifError(gif.get());
                    return false;
                }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            err = "damaged GIF: unknown record";
            return false;
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            err = "damaged GIF frame header: " + gifError(gif.get());
            return false;
        }
        if (!(err = frameFault(gif->Image, frames, W, H, limits)).empty()) return false;
        ++frames;
        // The frame's compressed data, skipped block by block (never decompressed here).
        int codeSize = 0;
        if (DGifGetCode(gif.get(), &codeSize, &block) == GIF_ERROR) {
            err = "frame " + std::to_string(frames - 1) + " is truncated: " + gifError(gif.get());
            return false;
        }
        while (block)
            if (DGifGetCodeNext(gif.get(), &block) == GIF_ERROR) {
                err = "frame " + std::to_string(frames - 1) + " is truncated: " + gifError(gif.get());
                return false;
            }
    }
}

}  // namespace

// Null or fewer than 6 bytes gives false before anything is read. Only the signature is compared,
// so true does not promise that the rest decodes.
bool isGif(const uint8_t* data, size_t size) {
    return data && size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

bool decodeGif(const uint8_t* data, size_t size, GifImage& out, std::string& err, GifLimits limits) {
    if (!isGif(data, size)) {
        err = "not a GIF (" + std::to_string(size) + " bytes)";
        return false;
    }
    Reader reader{data, size};
    int openError = 0;
    std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&reader, readBytes, &openError));
    if (!gif) {
        const char* s = GifErrorString(openError);
        err = std::string("unreadable GIF header: ") + (s ? s : "?");
        return false;
    }
    const int W = gif->SWidth, H = gif->SHeight;
    if (W <= 0 || H <= 0 || W > limits.maxWidth || H > limits.maxHeight) {
        err = "canvas " + dims(W, H) + " is over " + dims(limits.maxWidth, limits.maxHeight);
        return false;
    }
    int frameCount = 0;
    if (!scanFrames(data, size, W, H, limits, frameCount, err)) return false;
    const size_t canvasBytes = size_t(W) * size_t(H) * 4;

    GifImage result;
    result.frames.reserve(size_t(frameCount));
    result.width = W;
    result.height = H;
    std::vector<uint8_t> canvas(canvasBytes, 0);  // starts transparent; "background" is transparent too
    std::vector<uint8_t> saved;                   // canvas before a "restore previous" frame
    std::vector<GifPixelType> line;

    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool haveGcb = false;
    // Disposal of the frame drawn last, applied before the next one is drawn.
    int lastDisposal = DISPOSAL_UNSPECIFIED;
    int lastLeft = 0, lastTop = 0, lastW = 0, lastH = 0;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            if (!result.frames.empty() && reader.pos >= reader.size) break;  // trailer missing after whole frames
            err = "damaged GIF: " + gifError(gif.get());
            return false;
        }
        if (type == TERMINATE_RECORD_TYPE) break;

        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
                err = "damaged GIF extension: " + gifError(gif.get());
                return false;
            }
            bool netscape = false;
            if (block && code == GRAPHICS_EXT_FUNC_CODE) {
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) haveGcb = true;
            } else if (block && code == APPLICATION_EXT_FUNC_CODE) {
                netscape = block[0] == 11 && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
            }
            for (;;) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    err = "damaged GIF extension: " + gifError(gif.get());
                    return false;
                }
                if (!block) break;
                if (netscape && block[0] >= 3 && block[1] == 1) {
                    result.loopCount = block[2] | (block[3] << 8);
                    netscape = false;
                }
            }
            continue;
        }

        if (type != IMAGE_DESC_RECORD_TYPE) {
            err = "damaged GIF: unknown record";
            return false;
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            err = "damaged GIF frame header: " + gifError(gif.get());
            return false;
        }
        const int index = int(result.frames.size());
        const GifImageDesc& d = gif->Image;
        // Checked by the scan already; again here, as this pass writes the pixels.
        if (!(err = frameFault(d, index, W, H, limits)).empty()) return false;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || map->ColorCount <= 0 || !map->Colors) {
            err = "frame " + std::to_string(index) + " has no colour table";
            return false;
        }

        // The previous frame's disposal; disposal 0 (unspecified) is treated as "leave in place".
        if (lastDisposal == DISPOSE_BACKGROUND) {
            for (int y = lastTop; y < lastTop + lastH; ++y)
                std::memset(&canvas[(size_t(y) * W + lastLeft) * 4], 0, size_t(lastW) * 4);
        } else if (lastDisposal == DISPOSE_PREVIOUS && saved.size() == canvas.size()) {
            canvas = saved;
        }
        const int disposal = haveGcb ? gcb.DisposalMode : DISPOSAL_UNSPECIFIED;
        const int transparent = haveGcb ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
        if (disposal == DISPOSE_PREVIOUS) saved = canvas;

        line.resize(size_t(d.Width));
        // Interlaced frames arrive in four passes: rows 0, 4, 2, 1 onwards in steps 8, 8, 4, 2.
        static const int passStart[4] = {0, 4, 2, 1}, passStep[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int p = 0; p < passes; ++p) {
            const int start = d.Interlace ? passStart[p] : 0, step = d.Interlace ? passStep[p] : 1;
            for (int row = start; row < d.Height; row += step) {
                if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) {
                    err = "frame " + std::to_string(index) + " is truncated: " + gifError(gif.get());
                    return false;
                }
                uint8_t* px = &canvas[(size_t(d.Top + row) * W + d.Left) * 4];
                for (int x = 0; x < d.Width; ++x, px += 4) {
                    const int c = line[size_t(x)];
                    if (c == transparent || c >= map->ColorCount) continue;  // out-of-palette: left as is
                    const GifColorType& col = map->Colors[c];
                    px[0] = col.Red;
                    px[1] = col.Green;
                    px[2] = col.Blue;
                    px[3] = 255;
                }
            }
        }

        GifFrame frame;
        frame.texture.width = W;
        frame.texture.height = H;
        // The last frame takes the canvas itself: the worst GIF costs its frames, not one more.
        if (index + 1 == frameCount) frame.texture.rgba = std::move(canvas);
        else frame.texture.rgba = canvas;
        frame.texture.repeat = false;
        frame.texture.smooth = false;
        frame.delay = haveGcb ? float(gcb.DelayTime) / 100.0f : 0.0f;  // the file counts hundredths
        result.frames.push_back(std::move(frame));

        lastDisposal = disposal;
        lastLeft = d.Left, lastTop = d.Top, lastW = d.Width, lastH = d.Height;
        haveGcb = false;  // a control block applies to the one frame after it
        gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        if (index + 1 == frameCount) break;  // the scan saw no more
    }
    if (result.frames.empty()) {
        err = "GIF has no frame";
        return false;
    }
    out = std::move(result);
    return true;
}

}  // namespace rt
