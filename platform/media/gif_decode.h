// Animated GIFs (the cross-promotion icons) decoded into whole canvas-sized RGBA frames
// with their delays and loop count. Untrusted bytes: the canvas, every frame and the total
// pixel count are checked against bounds before any pixel memory is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/texture.h"

namespace rt {

struct GifFrame {
    Texture texture;   // canvas-sized, composed with the frames before it; nearest filtering, clamped
    float delay = 0;   // seconds the frame stays up, as the file gives it (0 when it gives none)
};

struct GifImage {
    std::vector<GifFrame> frames;  // in display order, at least one after a successful decode
    int loopCount = -1;            // from the NETSCAPE2.0 block: 0 loops forever; -1 when the file has none
    int width = 0;                 // canvas, pixels
    int height = 0;
};

struct GifLimits {
    int maxWidth = 4096;                        // canvas pixels
    int maxHeight = 4096;
    int maxFrames = 512;
    // Canvas pixels summed over all frames (4 bytes each), checked from the headers before
    // any frame is allocated: the worst GIF accepted costs 64 MB of frames.
    uint64_t maxTotalPixels = uint64_t(16) << 20;
};

// True when the bytes start with a GIF87a or GIF89a signature.
bool isGif(const uint8_t* data, size_t size);

// Decodes GIF bytes; on failure `out` is left untouched and err says why ("canvas 65535x2 is
// over 4096x4096", "frame 3 at 0,0 size 50x50 leaves the 40x40 canvas", ...).
bool decodeGif(const uint8_t* data, size_t size, GifImage& out, std::string& err, GifLimits limits = {});
inline bool decodeGif(const std::vector<uint8_t>& bytes, GifImage& out, std::string& err, GifLimits limits = {}) {
    return decodeGif(bytes.data(), bytes.size(), out, err, limits);
}

}  // namespace rt
