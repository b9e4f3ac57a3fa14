// Picture decoding and encoding: round trips, the size bound and refused bytes.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>

#include "platform/media/image_codec.h"

using namespace rt;

namespace {

// Red grows with the column and green with the row, so swapped axes, flipped rows or a wrong
// stride change the values. Alpha alternates between 128 and 255 to show whether it survives.
std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            // The divisor is kept at 1 or more because pictures one pixel wide or high are made
            // below. With w = 7, column 3 gives 3*255/6 = 127 and the last column gives 255.
            p[0] = uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = 40;
            p[3] = uint8_t((x + y) % 2 ? 255 : 128);
        }
    return px;
}

// stb delivers the file in pieces, so the callback appends to the vector passed as context. JPG
// has no alpha, and the fourth channel of the input is dropped.
std::vector<uint8_t> jpgOf(const std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), 95);
    return out;
}

}  // namespace

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndRowOrder) {
    const int w = 7, h = 5;  // odd sizes catch stride mistakes
    auto px = gradient(w, h);
    std::vector<uint8_t> png;
    ASSERT_TRUE(encodePng(px.data(), w, h, png));
    EXPECT_EQ(sniffImage(png.data(), png.size()), ImageFormat::Png);
    Texture t;
    std::string err;
    ASSERT_TRUE(decodeImage(png, t, err)) << err;
    EXPECT_EQ(t.width, w);
    EXPECT_EQ(t.height, h);
    // PNG is lossless, so the comparison is exact and covers the half-transparent pixels as well
    // as the row order.
    EXPECT_EQ(t.rgba, px);
    EXPECT_GT(t.version, 1u) << "a decode must bump the version so the GPU copy is refreshed";
}

TEST(ImageCodec, JpgDecodesCloseToTheSourceAsOpaqueRgba) {
    const int w = 32, h = 16;
    auto px = gradient(w, h);
    auto jpg = jpgOf(px, w, h);
    ASSERT_EQ(sniffImage(jpg.data(), jpg.size()), ImageFormat::Jpg);
    Texture t;
    std::string err;
    ASSERT_TRUE(decodeImage(jpg, t, err)) << err;
    ASSERT_EQ(t.width, w);
    ASSERT_EQ(t.height, h);
    // Top-left is dark red-free, bottom-right is red+green: rows and columns in order.
    auto at = [&](int x, int y, int c) { return int(t.rgba[(size_t(y) * w + x) * 4 + c]); };
    // JPG is lossy, so these are loose bounds around the source: red is 8 at (1,1), while (30,14)
    // has red 246 and green 238.
    EXPECT_LT(at(1, 1, 0), 40);
    EXPECT_GT(at(w - 2, h - 2, 0), 200);
    EXPECT_GT(at(w - 2, h - 2, 1), 200);
    // The source alpha at (3,3) is 128, because 3+3 is even; 255 shows that the decoder fills in
    // an opaque alpha.
    EXPECT_EQ(at(3, 3, 3), 255);
}

TEST(ImageCodec, RefusesBadBytesAndOversizePicturesWithoutTouchingTheTexture) {
    std::vector<uint8_t> wide, tall, fine;
    // One past the limit on one side only. The picture has just 4097 pixels, so it is the side
    // length that gets it refused and not its area.
    auto row = gradient(4097, 1);
    ASSERT_TRUE(encodePng(row.data(), 4097, 1, wide));
    auto col = gradient(1, 4097);
    ASSERT_TRUE(encodePng(col.data(), 1, 4097, tall));
    auto edge = gradient(4096, 1);
    ASSERT_TRUE(encodePng(edge.data(), 4096, 1, fine));
    // Forty bytes hold the PNG signature and the header chunk, 33 bytes together, and the start of
    // the next chunk, so the size can be read but the pixels cannot.
    std::vector<uint8_t> truncated(fine.begin(), fine.begin() + 40);
    const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    std::vector<uint8_t> notImage(gif, gif + sizeof gif);
    std::vector<uint8_t> garbagePng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3, 4, 5};
    // Nine bytes that made the old decoder write past a table of its own (a Huffman table
    // segment claiming more codes than it has).
    std::vector<uint8_t> tinyJpg = {0xff, 0xd8, 0xff, 0xc4, 0x11, 0xff, 0x00, 0x5f, 0xff};
    auto wideJpg = jpgOf(gradient(4097, 1), 4097, 1);


    struct Case { const char* what; const std::vector<uint8_t>* bytes; bool ok; const char* errPart; };
    std::vector<uint8_t> empty;
    for (auto c : {Case{"4096 wide is allowed", &fine, true, ""},
                   Case{"4097 wide", &wide, false, "over 4096x4096"},
                   Case{"4097 tall", &tall, false, "over 4096x4096"},
                   Case{"truncated png", &truncated, false, ""},
                   Case{"gif bytes", &notImage, false, "not a PNG or JPG"},
                   Case{"signature then garbage", &garbagePng, false, ""},
                   Case{"nine-byte jpg", &tinyJpg, false, "JPG"},
                   Case{"4097 wide jpg", &wideJpg, false, "over 4096x4096"},
                   Case{"empty", &empty, false, "not a PNG or JPG"}}) {
        SCOPED_TRACE(c.what);
        Texture t;
        // A marker value: a refused decode has to leave it at 3 and rgba empty, so a caller's
        // existing texture survives a bad file.
        t.width = 3;
        std::string err;
        EXPECT_EQ(decodeImage(*c.bytes, t, err), c.ok);
        if (!c.ok) {
            EXPECT_EQ(t.width, 3);
            EXPECT_TRUE(t.rgba.empty());
            EXPECT_NE(err.find(c.errPart), std::string::npos) << err;
        }
    }
}

TEST(ImageCodec, ACutJpgGivesAPictureOrARefusalNeverGarbageSizes) {
    auto jpg = jpgOf(gradient(64, 64), 64, 64);
    // Two cuts fall well inside the file; the last one removes only the two-byte end marker. Both
    // outcomes are accepted, but a success must have the full 64*64*4 = 16384 bytes and a refusal
    // must give a reason.
    for (size_t keep : {jpg.size() / 3, jpg.size() / 2, jpg.size() - 2}) {
        SCOPED_TRACE(keep);
        std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + long(keep));
        Texture t;
        std::string err;
        if (decodeImage(cut, t, err)) EXPECT_EQ(t.rgba.size(), size_t(64 * 64 * 4));  // the rest filled, as libjpeg does
        else EXPECT_NE(err, "");
    }
}

TEST(ImageCodec, ThePixelBoundIsTheCallersToChoose) {
    auto px = gradient(64, 64);
    std::vector<uint8_t> png;
    ASSERT_TRUE(encodePng(px.data(), 64, 64, png));
    Texture t;
    std::string err;
    // The same file is refused at 32x32 and accepted at 64x64, so the bound is inclusive and comes
    // from the argument.
    EXPECT_FALSE(decodeImage(png, t, err, ImageLimits{32, 32}));
    EXPECT_TRUE(decodeImage(png, t, err, ImageLimits{64, 64})) << err;
}

TEST(ImageCodec, PngFileIsWrittenWholeAndReadsBack) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("rt_media_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    auto px = gradient(9, 4);
    std::string err;
    ASSERT_TRUE(writePngFile(path, px.data(), 9, 4, err)) << err;
    // No file with the temporary suffix may remain beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    Texture t;
    ASSERT_TRUE(loadImageFile(path, t, err)) << err;
    EXPECT_EQ(t.rgba, px);
    // A missing parent directory is a failure to report, not something for the writer to create.
    EXPECT_FALSE(writePngFile((dir / "missing" / "x.png").string(), px.data(), 9, 4, err));
    EXPECT_FALSE(loadImageFile((dir / "nothing.png").string(), t, err));
    // The error has to name the file, so a message in the log can be traced to it.
    EXPECT_NE(err.find("nothing.png"), std::string::npos);
    std::vector<uint8_t> none;
    // A zero side is refused by the encoder.
    EXPECT_FALSE(encodePng(px.data(), 0, 4, none));
    std::filesystem::remove_all(dir);
}
