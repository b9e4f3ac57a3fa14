// Writes small animated GIFs (the cross-promotion icons, and GIFs for tests) with giflib:
// RGBA frames quantised to a fixed 6x6x6 colour cube, delays in seconds, a loop count.
#pragma once

#include <cstdint>
#include <vector>

namespace content_tool {

struct GifOutFrame {
    std::vector<uint8_t> rgba;  // width * height * 4
    float delay = 0.1f;         // seconds, stored in 1/100 s
};

// GIF bytes, or empty on failure. loopCount 0 loops forever; < 0 writes no loop block.
std::vector<uint8_t> writeGif(int width, int height, const std::vector<GifOutFrame>& frames, int loopCount);

}  // namespace content_tool
