// Pictures from bytes and back: the downloaded house-ad pictures, the disclaimer and
// privacy pictures, textures under content/, and screenshots written as PNG.
// Only PNG and JPG are accepted; a picture over the size bound is refused before decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/texture.h"

namespace rt {

enum class ImageFormat { Unknown, Png, Jpg };

struct ImageLimits {
    int maxWidth = 4096;   // pixels; larger pictures are refused, never decoded
    int maxHeight = 4096;  // pixels
};

// The format told by the first bytes (PNG signature or JPEG SOI marker).
ImageFormat sniffImage(const uint8_t* data, size_t size);

// Decodes PNG or JPG bytes into RGBA8 pixels, rows top to bottom. On failure `out` is left
// untouched and err says why ("not a PNG or JPG picture", "picture 5000x20 is over 4096x4096", ...).
bool decodeImage(const uint8_t* data, size_t size, Texture& out, std::string& err, ImageLimits limits = {});
inline bool decodeImage(const std::vector<uint8_t>& bytes, Texture& out, std::string& err, ImageLimits limits = {}) {
    return decodeImage(bytes.data(), bytes.size(), out, err, limits);
}
// Reads a PNG or JPG file; err names the file when it cannot be read.
bool loadImageFile(const std::string& path, Texture& out, std::string& err, ImageLimits limits = {});

// Encodes RGBA8 pixels (rows top to bottom) as PNG. False for an empty or inconsistent picture.
bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out);
inline bool encodePng(const Texture& t, std::vector<uint8_t>& out) { return encodePng(t.rgba.data(), t.width, t.height, out); }
// Writes a PNG file (to a temporary name, then renamed, so a reader never sees half a file).
bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& err);

}  // namespace rt
