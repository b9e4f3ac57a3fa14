// PNG/JPG decoding and PNG encoding through stb (the implementations live in libstb).
#include "platform/media/image_codec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rt {

// Each length test comes before the bytes are touched, so null or short input is Unknown. The
// third JPG byte is the 0xff that opens the marker after SOI.
ImageFormat sniffImage(const uint8_t* data, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
    if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return ImageFormat::Jpg;
    return ImageFormat::Unknown;
}

// The checks run from cheap to costly: signature, byte count, header, then the full decode. out is
// written only once all have passed.
bool decodeImage(const uint8_t* data, size_t size, Texture& out, std::string& err, ImageLimits limits) {
    // stb reads many more formats; untrusted bytes only ever reach its PNG and JPG paths.
    if (sniffImage(data, size) == ImageFormat::Unknown) {
        err = "not a PNG or JPG picture (" + std::to_string(size) + " bytes)";
        return false;
    }
    // stb takes the length as an int, so a larger size would not survive the casts below.
    if (size > size_t(INT_MAX)) {
        err = "picture of " + std::to_string(size) + " bytes is too large";
        return false;
    }
    int w = 0, h = 0, comp = 0;
    // The header alone first: the size bound holds before any pixel memory is asked for.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) {
        err = std::string("unreadable picture header: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
        err = "picture " + std::to_string(w) + "x" + std::to_string(h) + " is over " + std::to_string(limits.maxWidth) +
              "x" + std::to_string(limits.maxHeight);
        return false;
    }
    int dw = 0, dh = 0;
    // The final 4 makes stb return RGBA whatever the file holds, while comp still reports the
    // file's own channel count; the copy below must therefore use 4, not comp. The buffer is stb's
    // and has to go back through stbi_image_free on each path after a successful load.
    stbi_uc* px = stbi_load_from_memory(data, int(size), &dw, &dh, &comp, 4);
    if (!px) {
        err = std::string("picture does not decode: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    if (dw != w || dh != h) {  // header and body disagree: refuse rather than trust either
        stbi_image_free(px);
        err = "picture size changed while decoding";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
    // Counts up instead of restarting, so a Texture reused for another picture gets a new version.
    out.version++;
    stbi_image_free(px);
    return true;
}

bool loadImageFile(const std::string& path, Texture& out, std::string& err, ImageLimits limits) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        err = "cannot open picture " + path;
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!decodeImage(bytes, out, err, limits)) {
        err = path + ": " + err;
        return false;
    }
    return true;
}

// stb's write callback; ctx is the vector encodePng passes. It appends, so output arriving in
// several pieces stays in order.
static void appendBytes(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    auto* p = static_cast<const uint8_t*>(data);
    v->insert(v->end(), p, p + size);
}

// rgba must hold width * height * 4 bytes, which cannot be checked from a bare pointer. Refused
// arguments return before out is cleared, so its old content stays.
bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    if (!rgba || width <= 0 || height <= 0 || width > 1 << 15 || height > 1 << 15) return false;
    out.clear();
    // The last argument is the row stride in bytes: rows are packed, so 100 pixels take 400.
    return stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba, width * 4) != 0 && !out.empty();
}

// Encoding happens in memory first, so a picture that cannot be encoded never touches the disk.
bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& err) {
    std::vector<uint8_t> bytes;
    if (!encodePng(rgba, width, height, bytes)) {
        err = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return false;
    }
    // The temporary name sits beside the target, which keeps the rename within one directory.
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
            err = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    // When the rename fails the temporary file is removed, so no stray copy is left beside the
    // target.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        err = "cannot rename " + tmp + " to " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace rt
