// PNG through libpng's simplified API, JPG through libjpeg-turbo: both long fuzzed where
// they are made. Each picture's size is read from its header and checked against the
// bounds before any pixel memory is asked for.
#include "platform/media/image_codec.h"

#include <jpeglib.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rt {

namespace {

std::string dims(long w, long h) { return std::to_string(w) + "x" + std::to_string(h); }

// Both decoders call this between reading the header and sizing the pixel buffer. The limits are
// inclusive, so a side equal to its maximum passes, while a zero or negative side is refused with
// the same message as an oversized one.
bool withinLimits(long w, long h, const ImageLimits& limits, std::string& err) {
    if (w > 0 && h > 0 && w <= limits.maxWidth && h <= limits.maxHeight) return true;
    err = "picture " + dims(w, h) + " is over " + dims(limits.maxWidth, limits.maxHeight);
    return false;
}

// Works in two steps, header then pixels, with the size check between them. The texture is written
// only after the pixels are complete, so a failed decode leaves its old picture and version in
// place.
bool decodePng(const uint8_t* data, size_t size, Texture& out, std::string& err, const ImageLimits& limits) {
    png_image image;
    // libpng's simplified API needs the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        err = std::string("unreadable PNG header: ") + image.message;
        return false;
    }
    if (!withinLimits(long(image.width), long(image.height), limits, err)) {
        // A successful header read leaves libpng state attached to the image; leaving before the
        // finishing call means freeing it by hand.
        png_image_free(&image);
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which works from the format: at four bytes a pixel, a 3x2 picture
    // takes 24. Palette, grey and 16-bit files are converted to this layout too.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
        err = std::string("PNG does not decode: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(px);
    out.version++;
    return true;
}

// libjpeg reports errors by longjmp: the two steps below hold no C++ object across it.
struct JpegError {
    // Must stay the first member: the callbacks get only a pointer to this manager and cast it
    // back to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Stands in for libjpeg's default handler, which would exit the process. It must not return, so it
// stores the text for decodeJpg and jumps to whichever step last called setjmp.
void jpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}  // warnings (corrupt data recovered from) are not printed

// A progressive file may hold any number of scans, each a pass over the whole picture:
// a few hundred bytes could cost minutes. Real pictures use about ten.
constexpr int kMaxJpegScans = 100;
void jpegProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    // Scan 100 still passes and scan 101 stops the decode. The message is written by hand because
    // libjpeg itself has raised no error here.
    if (d->input_scan_number > kMaxJpegScans) {
        auto* e = reinterpret_cast<JpegError*>(c->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(e->jump, 1);
    }
}

bool jpegHeader(jpeg_decompress_struct* d, JpegError* e, const uint8_t* data, size_t size, jpeg_progress_mgr* progress) {
    // Each step sets its own jump point, since jumping into a function that has already returned
    // is undefined.
    if (setjmp(e->jump)) return false;
    jpeg_create_decompress(d);
    // Has to follow the create call, which clears the struct apart from a few fields such as err.
    d->progress = progress;
    // The bytes are not copied, so data must stay valid until the pixels have been read.
    jpeg_mem_src(d, data, static_cast<unsigned long>(size));
    jpeg_read_header(d, TRUE);
    return true;
}

bool jpegPixels(jpeg_decompress_struct* d, JpegError* e, uint8_t* rgba) {
    if (setjmp(e->jump)) return false;
    // Overrides the output format that reading the header chose. This libjpeg-turbo extension
    // writes four bytes a pixel with opaque alpha.
    d->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(d);
    const size_t stride = size_t(d->output_width) * 4;
    while (d->output_scanline < d->output_height) {
        // libjpeg advances output_scanline as it delivers rows, which moves the target and ends
        // the loop. At width 5 the stride is 20, so row 3 starts at byte 60.
        JSAMPROW row = rgba + size_t(d->output_scanline) * stride;
        jpeg_read_scanlines(d, &row, 1);
    }
    jpeg_finish_decompress(d);
    return true;
}

bool decodeJpg(const uint8_t* data, size_t size, Texture& out, std::string& err, const ImageLimits& limits) {
    jpeg_decompress_struct d;
    JpegError e;
    // Zeroed so that destroying the struct is valid even if creating it failed early.
    std::memset(&d, 0, sizeof d);
    e.message[0] = 0;
    d.err = jpeg_std_error(&e.mgr);
    e.mgr.error_exit = jpegFail;
    e.mgr.emit_message = jpegQuiet;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    if (!jpegHeader(&d, &e, data, size, &progress)) {
        err = std::string("unreadable JPG header: ") + e.message;
        jpeg_destroy_decompress(&d);
        return false;
    }
    if (!withinLimits(long(d.image_width), long(d.image_height), limits, err)) {
        jpeg_destroy_decompress(&d);
        return false;
    }
    // Allocated here and not in jpegPixels, so a longjmp out of libjpeg skips no destructor.
    std::vector<uint8_t> px(size_t(d.image_width) * d.image_height * 4);
    const bool ok = jpegPixels(&d, &e, px.data());
    const bool sameSize = d.output_width == d.image_width && d.output_height == d.image_height;
    jpeg_destroy_decompress(&d);
    if (!ok) {
        err = std::string("JPG does not decode: ") + e.message;
        return false;
    }
    if (!sameSize) {
        err = "JPG size changed while decoding";
        return false;
    }
    out.width = int(d.image_width);
    out.height = int(d.image_height);
    out.rgba = std::move(px);
    out.version++;
    return true;
}

}  // namespace

// Goes by the leading bytes, never a file name. Null or too short input gives Unknown.
ImageFormat sniffImage(const uint8_t* data, size_t size) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
    if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return ImageFormat::Jpg;
    return ImageFormat::Unknown;
}

bool decodeImage(const uint8_t* data, size_t size, Texture& out, std::string& err, ImageLimits limits) {
    switch (sniffImage(data, size)) {
        case ImageFormat::Png: return decodePng(data, size, out, err, limits);
        case ImageFormat::Jpg: return decodeJpg(data, size, out, err, limits);
        default: err = "not a PNG or JPG picture (" + std::to_string(size) + " bytes)"; return false;
    }
}

bool loadImageFile(const std::string& path, Texture& out, std::string& err, ImageLimits limits) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        err = "cannot open picture " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) {
        err = "cannot read picture " + path + " (a folder?)";
        return false;
    }
    // An empty file fails here as well: zero bytes match neither signature.
    if (!decodeImage(bytes, out, err, limits)) {
        err = path + ": " + err;
        return false;
    }
    return true;
}

bool encodePng(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out) {
    if (!rgba || width <= 0 || height <= 0 || width > 1 << 15 || height > 1 << 15) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only measures, setting size to the bytes the second call needs.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr) || size == 0) return false;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) {
        out.clear();
        return false;
    }
    // The second call sets size to the bytes really written, so the buffer is trimmed to that.
    out.resize(size);
    return !out.empty();
}

bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& err) {
    std::vector<uint8_t> bytes;
    if (!encodePng(rgba, width, height, bytes)) {
        err = "cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return false;
    }
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream, flushing its buffer, before the rename below.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
            err = "cannot write " + tmp;
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        err = "cannot rename " + tmp + " to " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace rt
