/*
 * Encodes RGBA frames into an in-memory GIF through giflib, which hands every chunk it produces to
 * a callback that appends to the result vector. Blocks go out in file order: screen descriptor
 * with the shared palette, optional loop block, then a delay block and pixel rows per frame. A
 * single ok flag carries the first failure to the end, where partial output is dropped for an
 * empty vector.
 */
#include "gif_write.h"

#include <gif_lib.h>

#include <cmath>
#include <cstring>

namespace content_tool {

namespace {
int toBuffer(GifFileType* gif, const GifByteType* data, int len) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + len);
    return len;
}
// Rounds a channel to the nearest of six levels 51 apart: 76 gives 1, 77 gives 2.
int cube(uint8_t v) { return (v * 5 + 127) / 255; }
}  // namespace

std::vector<uint8_t> writeGif(int width, int height, const std::vector<GifOutFrame>& frames, int loopCount) {
    std::vector<uint8_t> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, toBuffer, &err);
    if (!gif) return {};
    GifColorType colours[256] = {};
    for (int i = 0; i < 216; ++i) colours[i] = {GifByteType(i / 36 * 51), GifByteType(i / 6 % 6 * 51), GifByteType(i % 6 * 51)};
    // giflib wants a power-of-two palette size, so the 40 entries after the cube stay black and
    // unused.
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    EGifSetGifVersion(gif, true);
    if (ok && loopCount >= 0) {
        const unsigned char app[] = "NETSCAPE2.0";
        const unsigned char loop[3] = {1, uint8_t(loopCount & 0xff), uint8_t(loopCount >> 8)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, app) == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (const auto& f : frames) {
        if (!ok || f.rgba.size() != size_t(width) * size_t(height) * 4) {
            ok = false;
            break;
        }
        // Rounded, not truncated: 0.09 s becomes 9.
        const int cs = int(std::lround(f.delay * 100));
        const unsigned char gce[4] = {0, uint8_t(cs & 0xff), uint8_t(cs >> 8), 0};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &f.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                // Must match the palette order above: white is 5 * 36 + 5 * 6 + 5 = 215. Alpha is
                // not read.
                line[size_t(x)] = GifPixelType(cube(p[0]) * 36 + cube(p[1]) * 6 + cube(p[2]));
            }
            ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
        }
    }
    // Closing appends the GIF trailer to out, so it has to come before the return.
    EGifCloseFile(gif, &err);
    if (map) GifFreeMapObject(map);
    if (!ok) return {};
    return out;
}

}  // namespace content_tool
