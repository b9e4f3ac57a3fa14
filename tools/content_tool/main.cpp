// content_tool: makes the game's local content files. Encrypts and decrypts texts with the
// game's pass phrase (from its configuration, else the build's), and draws simple pictures
// (PNG or JPG) of a few lines of text on a coloured card.
//   content_tool encrypt IN OUT
//   content_tool decrypt IN
//   content_tool picture OUT.png|OUT.jpg WIDTH HEIGHT #bg #fg "LINE|LINE|..."
//   content_tool gif OUT.gif WIDTH HEIGHT #bg #fg "LINE|..." FRAMES
//   content_tool icon OUT.png SIZE   (the application icon: the splash's colours and letters)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "font5x7.h"
#include "gif_write.h"
#include "gameplay/AGameUtils.h"
#include "platform/crypto/encrypted_text.h"
#include "platform/files/files.h"
#include "platform/media/image_codec.h"
#include "startup/StartupConfig.h"

namespace {

int usage() {
    std::cerr << "usage:\n  content_tool encrypt IN OUT\n  content_tool decrypt IN\n"
                 "  content_tool picture OUT.png|OUT.jpg WIDTH HEIGHT #rrggbb #rrggbb \"LINE|LINE|...\"\n"
                 "  content_tool gif OUT.gif WIDTH HEIGHT #rrggbb #rrggbb \"LINE|...\" FRAMES\n"
                 "  content_tool icon OUT.png SIZE\n";
    return 2;
}

// Reads three two-digit hex pairs, so "#ff8000" gives 255, 128, 0. On false, rgb may already hold
// the channels before the bad one.
bool parseColour(const std::string& s, uint8_t rgb[3]) {
    if (s.size() != 7 || s[0] != '#') return false;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        std::string part = s.substr(1 + 2 * size_t(i), 2);
        long v = std::strtol(part.c_str(), &end, 16);
        if (*end) return false;
        rgb[i] = uint8_t(v);
    }
    return true;
}

// An empty string gives no lines and "A||B" gives three, the middle one empty, which leaves a
// blank row on the card. A trailing '|' adds no line.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string line;
    while (std::getline(in, line, '|')) out.push_back(line);
    return out;
}

// A card: background, a frame, the lines centred. Empty when the arguments are bad.
std::vector<uint8_t> drawCard(int w, int h, const std::string& bgText, const std::string& fgText, const std::string& text,
                              uint8_t fg[3]) {
    uint8_t bg[3];
    // The lower limit keeps w - 16 and h - 16 below from going negative, and also catches the 0
    // that atoi gives for text that is not a number. fg is filled here for the caller, since gif()
    // needs it again for its bar.
    if (w < 16 || h < 16 || w > 4096 || h > 4096 || !parseColour(bgText, bg) || !parseColour(fgText, fg)) return {};
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = bg[0], px[i + 1] = bg[1], px[i + 2] = bg[2], px[i + 3] = 255;
    // A frame two text pixels in from the edge.
    auto set = [&](int x, int y) {
        // Clips each pixel, because a line too long for the card even at scale 1 starts at a
        // negative x.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = fg[0], p[1] = fg[1], p[2] = fg[2];
    };
    const auto lines = splitLines(text);
    // Starts at 1 so that the division for the scale is safe when there are no lines or only empty
    // ones. For "HELLO|YOU" on 200x100, longest is 5, the width allows 184 / 30 = 6 and the height
    // 84 / 18 = 4, so the scale is 4.
    size_t longest = 1;
    for (auto& l : lines) longest = std::max(longest, l.size());
    // Each glyph is 6 cells wide (5 + gap), each line 9 cells high (7 + gap).
    int scale = std::max(1, std::min({(w - 16) / int(longest * 6), (h - 16) / std::max(1, int(lines.size()) * 9), 12}));
    // Grows inward from both edges: with h = 100 and a thickness of 2, rows 4 and 5 and rows 95
    // and 94 are filled.
    for (int t = 0; t < std::max(2, scale / 2); ++t)
        for (int x = 0; x < w; ++x) set(x, 4 + t), set(x, h - 5 - t);
    for (int t = 0; t < std::max(2, scale / 2); ++t)
        for (int y = 0; y < h; ++y) set(4 + t, y), set(w - 5 - t, y);
    const int blockH = int(lines.size()) * 9 * scale;
    // The extra scale moves the text down one cell, splitting the two spare cells of each 9-cell
    // line above and below the glyph. With two lines at scale 4 on h = 100, blockH is 72 and y0 is
    // 14 + 4 = 18.
    int y0 = (h - blockH) / 2 + scale;
    for (auto& l : lines) {
        const int x0 = (w - int(l.size()) * 6 * scale) / 2;
        for (size_t i = 0; i < l.size(); ++i) {
            const auto* g = content_tool::glyph(l[i]);
            // A character without a glyph leaves a blank cell, since the x position comes from i
            // and not from what was drawn.
            if (!g) continue;
            // Bit 0x10 of a row is its leftmost column and 0x01 its rightmost. Each set bit
            // becomes a square of scale by scale pixels.
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (g->rows[r] & (0x10 >> c))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) set(x0 + (int(i) * 6 + c) * scale + dx, y0 + r * scale + dy);
        }
        y0 += 9 * scale;
    }
    return px;
}

int picture(const std::string& out, int w, int h, const std::string& bgText, const std::string& fgText, const std::string& text) {
    uint8_t fg[3];
    auto px = drawCard(w, h, bgText, fgText, text, fg);
    if (px.empty()) return usage();
    // Only a lower-case ".jpg" ending with something before it selects JPEG; every other name is
    // written as PNG.
    const bool jpg = out.size() > 4 && out.substr(out.size() - 4) == ".jpg";
    if (jpg) {
        // 92 is the JPEG quality. The four-channel buffer can be passed as it is, because stb
        // ignores alpha for JPEG.
        if (!stbi_write_jpg(out.c_str(), w, h, 4, px.data(), 92)) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
        return 0;
    }
    std::string err;
    if (!rt::writePngFile(out, px.data(), w, h, err)) {
        std::cerr << err << "\n";
        return 1;
    }
    return 0;
}

// The application icon, SIZE x SIZE (32 to 1024): the splash card's night blue and orange with
// "RT", its corners rounded off to transparency (a radius of a sixth of the side).
int icon(const std::string& out, int size) {
    if (size < 32 || size > 1024) return usage();
    uint8_t fg[3];
    auto px = drawCard(size, size, "#0d111b", "#ff7a1a", "RT", fg);
    const float r = float(size) / 6.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded square, in pixels; coverage fades over one pixel.
            float dx = std::max({r - (float(x) + 0.5f), (float(x) + 0.5f) - (float(size) - r), 0.0f});
            float dy = std::max({r - (float(y) + 0.5f), (float(y) + 0.5f) - (float(size) - r), 0.0f});
            float outside = std::sqrt(dx * dx + dy * dy) - r;
            px[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(255.0f * std::clamp(0.5f - outside, 0.0f, 1.0f));
        }
    std::string err;
    if (!rt::writePngFile(out, px.data(), size, size, err)) {
        std::cerr << err << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

// An animated icon: the card with a bar sweeping along its bottom edge, looping forever.
int gif(const std::string& out, int w, int h, const std::string& bgText, const std::string& fgText, const std::string& text,
        int frameCount) {
    uint8_t fg[3];
    auto card = drawCard(w, h, bgText, fgText, text, fg);
    // An empty card means bad sizes or colours. The upper limit on frames also bounds memory, as
    // each frame holds a full copy of the card until encoding is done.
    if (card.empty() || frameCount < 1 || frameCount > 64) return usage();
    std::vector<content_tool::GifOutFrame> frames;
    const int barW = std::max(4, w / 4), barH = std::max(3, h / 16);
    for (int f = 0; f < frameCount; ++f) {
        // Starting from a fresh copy of the card means the bar of the previous frame needs no
        // erasing.
        content_tool::GifOutFrame fr{card, 0.09f};
        // Spreads the bar's left edge evenly from 0 to w - barW. With w = 128, barW = 32 and 8
        // frames, frame 3 starts at 96 * 3 / 7 = 41 and frame 7 at 96. The max avoids dividing by
        // zero for a single frame.
        const int x0 = (w - barW) * f / std::max(1, frameCount - 1);
        // Rows need no clipping: drawCard has refused h below 16, and there barH is 3, so the bar
        // starts at row 3.
        for (int y = h - 10 - barH; y < h - 10; ++y)
            for (int x = x0; x < x0 + barW && x < w; ++x) {
                uint8_t* p = &fr.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = fg[0], p[1] = fg[1], p[2] = fg[2];
            }
        frames.push_back(std::move(fr));
    }
    auto bytes = content_tool::writeGif(w, h, frames, 0);
    // The empty check comes first, so a failed encode leaves the output path untouched.
    if (bytes.empty() || !rt::Files::writeFileAtomic(out, std::span<const uint8_t>(bytes))) {
        std::cerr << "cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    rt::StartupConfig::applyDefault();
    if (cmd == "encrypt" && argc == 4) {
        auto plain = rt::Files::readText(argv[2]);
        if (!plain) {
            std::cerr << "cannot read " << argv[2] << "\n";
            return 1;
        }
        auto enc = rt::encryptText(*plain, rt::AGameUtils::Cipher_Passwords);
        if (!enc || !rt::Files::writeFileAtomic(argv[3], *enc)) {
            std::cerr << "cannot encrypt to " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    if (cmd == "decrypt" && argc == 3) {
        auto text = rt::Files::readText(argv[2]);
        std::string err;
        auto plain = text ? rt::decryptText(*text, rt::AGameUtils::Cipher_Passwords, &err) : std::nullopt;
        if (!plain) {
            std::cerr << "cannot decrypt " << argv[2] << ": " << (text ? err : "unreadable") << "\n";
            return 1;
        }
        std::cout << *plain;
        return 0;
    }
    if (cmd == "gif" && argc == 9) return gif(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5], argv[6], argv[7], std::atoi(argv[8]));
    if (cmd == "icon" && argc == 4) return icon(argv[2], std::atoi(argv[3]));
    if (cmd == "picture" && argc == 8) return picture(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5], argv[6], argv[7]);
    return usage();
}
