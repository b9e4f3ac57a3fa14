// The windowed game under the offscreen video driver, driven like a player: panels drawn
// where their rectangles are, Chinese text with every glyph, clicks as SDL events, resizing
// that keeps anchors, and a silent start without a sound device.
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>

#include "tests/support/game_process.h"
#include "platform/core/texture.h"
#include "platform/media/image_codec.h"
#include "platform/render/gl/font_file.h"

using namespace rt::test;

namespace {

// A decoded screenshot held in memory. Pixels are four bytes each, row by row from the top, and
// the caller must keep x and y inside the image. The luma weights add up to 1, so its range is 0
// to 255, as for a single channel.
struct Shot {
    rt::Texture t;
    const uint8_t* px(int x, int y) const { return &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4]; }
    float luma(int x, int y) const { const uint8_t* p = px(x, y); return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }
};

// The picture travels through a PNG file but is decoded before returning, so later shots cannot
// disturb it. The check is an EXPECT because ASSERT needs a function returning void; after a
// failed load the caller still gets a Shot.
Shot screenshot(Game& g, const std::string& name) {
    std::string path = freshDir("shots") + "/" + name + ".png";
    g.ok({{"cmd", "screenshot"}, {"path", path}});
    Shot s;
    std::string err;
    EXPECT_TRUE(rt::loadImageFile(path, s.t, err)) << err;
    return s;
}

// Returns left, top, width and height in window pixels, with y growing downwards, so the values
// index a screenshot directly.
std::array<float, 4> rectOf(Game& g, const std::string& path) {
    Json r = g.ok({{"cmd", "rect"}, {"path", path}})["rect"];
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// The game processes these tests start draw on SDL's offscreen driver: no display needed.
const bool offscreen = [] { return setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0; }();

// Reads the "ok" field itself, so a refused resize becomes a skipped test instead of a failure. It
// also fixes the window at 1280x720, the size the pixel positions and the resize test count on, so
// call it before taking rectangles.
bool windowAvailable(Game& g) {
    Json r = g.send(Json{{"cmd", "resize"}, {"width", 1280}, {"height", 720}});
    return r.value("ok", false);
}

// Starts Scene 6 and, past its opening, the mission: the play controls and the pause button show.
void startMission(Game& g) {
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    g.skipOpening();
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/PlayButton"}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
}

// Ink per column of a grey image region, trimmed to where the ink is, resampled to n bins.
std::vector<float> inkProfile(const std::vector<float>& ink, int w, int h, int n) {
    std::vector<float> cols(size_t(w), 0);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) cols[size_t(x)] += ink[size_t(y * w + x)];
    // Columns below 2% of the strongest one are trimmed at both ends, so differing margins do not
    // shift the bins. With no ink at all the peak is 0 and nothing is trimmed.
    int first = 0, last = w - 1;
    float peak = *std::max_element(cols.begin(), cols.end());
    while (first < w && cols[size_t(first)] < peak * 0.02f) ++first;
    while (last > first && cols[size_t(last)] < peak * 0.02f) --last;
    std::vector<float> out(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        // Integer bounds share the columns out without gaps: 120 inked columns in 60 bins give two
        // columns to each bin.
        int a = first + (last - first + 1) * i / n, b = first + (last - first + 1) * (i + 1) / n;
        // With fewer columns than bins, a and b can coincide: for 30 columns in 60 bins, bin 0
        // would be empty. Taking at least one column keeps false gaps out of the profile.
        for (int x = a; x < std::max(b, a + 1); ++x) out[size_t(i)] += cols[size_t(x)];
    }
    return out;
}

// Pearson correlation: 1 means the same shape, whatever the overall brightness or scale. Both
// vectors must have the same length, since b is read with the indices of a. The small term under
// the root keeps a flat profile from dividing by zero; it then scores 0.
float correlation(const std::vector<float>& a, const std::vector<float>& b) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) { ma += a[i]; mb += b[i]; }
    ma /= double(a.size());
    mb /= double(b.size());
    double num = 0, da = 0, db = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        num += (a[i] - ma) * (b[i] - mb);
        da += (a[i] - ma) * (a[i] - ma);
        db += (b[i] - mb) * (b[i] - mb);
    }
    return float(num / std::sqrt(da * db + 1e-12));
}

// The string as the font itself draws it, at the given pixel height: the reference.
std::vector<float> referenceInk(const std::string& text, float px, int& w, int& h) {
    std::ifstream f(rt::findFontFile(), std::ios::binary);
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(f)), {});
    stbtt_fontinfo info;
    stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0));
    float scale = stbtt_ScaleForPixelHeight(&info, px);
    std::vector<int> cps;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        int cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (text[i + size_t(k)] & 0x3F);
        cps.push_back(cp);
        i += size_t(len);
    }
    w = int(px * float(cps.size()) * 1.2f) + 8;
    h = int(px * 1.4f);
    std::vector<float> ink(size_t(w * h), 0);
    float x = 2;
    for (int cp : cps) {
        int adv, lsb, x0, y0, x1, y1;
        stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
        stbtt_GetCodepointBitmapBox(&info, cp, scale, scale, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        std::vector<unsigned char> bmp(size_t(std::max(gw * gh, 1)));
        stbtt_MakeCodepointBitmap(&info, bmp.data(), gw, gh, gw, scale, scale, cp);
        for (int yy = 0; yy < gh; ++yy)
            for (int xx = 0; xx < gw; ++xx) {
                int X = int(x) + x0 + xx, Y = int(px) + y0 + yy;
                if (X >= 0 && X < w && Y >= 0 && Y < h) ink[size_t(Y * w + X)] += bmp[size_t(yy * gw + xx)] / 255.0f;
            }
        x += float(adv) * scale;
    }
    return ink;
}

}  // namespace

TEST(Windowed, PausePanelIsDrawnWhereItsRectangleIs) {
    Game g(freshDir("pause"), {"--windowed"}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    startMission(g);
    // Taken while the panel is still closed, so the probe points exist before the first screenshot
    // and both pictures are sampled at the same places.
    auto card = rectOf(g, "UiCanvas/pausedPanel/Card");
    Json colour = g.ok({{"cmd", "get"}, {"path", "UiCanvas/pausedPanel/Card"}, {"component", "Image"}, {"field", "color"}})["value"];
    // Points just inside the card's corners, clear of its title, stripe and buttons.
    std::vector<std::pair<int, int>> probes = {{int(card[0] + 8), int(card[1] + card[3] - 8)},
                                               {int(card[0] + card[2] - 8), int(card[1] + card[3] - 8)}};
    Shot before = screenshot(g, "before-pause");
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/PauseBtn"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 0.0);
    Shot after = screenshot(g, "paused");
    for (auto [x, y] : probes) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const uint8_t* p = after.px(x, y);
        // The component's colour runs from 0 to 1 and the pixel from 0 to 255: a stored 0.2 means
        // 51, and 27 to 75 passes.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], colour[size_t(c)].get<float>() * 255, 24) << "channel " << c;
        const uint8_t* q = before.px(x, y);
        // Guards against a scene that already had the card's colour at this point, which would
        // satisfy the check above without any panel.
        EXPECT_GT(std::abs(int(p[0]) - q[0]) + std::abs(int(p[1]) - q[1]) + std::abs(int(p[2]) - q[2]), 30) << "the panel changed the picture";
    }
    // Outside the card the dimmed game still shows: darker than before, not the card colour.
    EXPECT_LT(after.luma(20, 360), before.luma(20, 360));
}

TEST(Windowed, ChineseTextShowsEveryGlyph) {
    Game g(freshDir("glyphs"), {"--windowed"}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    startMission(g);
    g.ok({{"cmd", "tap"}, {"path", "UiCanvas/PauseBtn"}});
    const std::string title = "UiCanvas/pausedPanel/Card/Title";
    const std::string text = "击败监狱里所有的囚犯";
    g.ok({{"cmd", "set"}, {"path", title}, {"component", "Text"}, {"field", "text"}, {"value", text}});
    // With bestFit on, the drawn size could differ from fontSize, and fontSize is what the
    // reference is drawn at.
    g.ok({{"cmd", "set"}, {"path", title}, {"component", "Text"}, {"field", "bestFit"}, {"value", false}});
    float size = g.ok({{"cmd", "get"}, {"path", title}, {"component", "Text"}, {"field", "fontSize"}})["value"];
    g.ok({{"cmd", "step"}, {"frames", 1}});
    Shot s = screenshot(g, "chinese");
    auto r = rectOf(g, title);
    // Clips the title's rectangle to the picture, as the pixel reads below do no bounds check.
    int x0 = std::max(0, int(r[0])), y0 = std::max(0, int(r[1]));
    int w = std::min(int(r[2]), s.t.width - x0), h = std::min(int(r[3]), s.t.height - y0);
    // Ink: how much brighter than the card a pixel is (the title is light on a dark card).
    float bg = s.luma(x0 + 2, y0 + 2);
    std::vector<float> ink(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ink[size_t(y * w + x)] = std::max(0.0f, std::abs(s.luma(x0 + x, y0 + y) - bg) / 255.0f);
    int rw, rh;
    std::vector<float> ref = referenceInk(text, size, rw, rh);
    // Sixty bins bring both strings to the same length, whatever their widths in pixels.
    const int bins = 60;
    float corr = correlation(inkProfile(ink, w, h, bins), inkProfile(ref, rw, rh, bins));
    EXPECT_GT(corr, 0.8f) << "the drawn string does not look like the font's own rendering";
    // A fallback glyph ("?" or a box) for any character would also change the ink's extent.
    float drawnWidth = 0, refWidth = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 measures the screenshot and pass 1 the reference, from the first to the last
        // column with a pixel above 0.3. With no such pixel the width comes out negative, so a
        // missing title fails the ratio below.
        const auto& im = pass ? ref : ink;
        int iw = pass ? rw : w, ih = pass ? rh : h;
        int first = iw, last = -1;
        for (int x = 0; x < iw; ++x)
            for (int y = 0; y < ih; ++y)
                if (im[size_t(y * iw + x)] > 0.3f) { first = std::min(first, x); last = std::max(last, x); }
        (pass ? refWidth : drawnWidth) = float(last - first);
    }
    // A reference 200 pixels wide accepts about 176 to 224.
    EXPECT_NEAR(drawnWidth / refWidth, 1.0f, 0.12f);
}

TEST(Windowed, ClicksRunButtonsButNotThroughPanels) {
    Game g(freshDir("clicks"), {"--windowed"}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    g.ok({{"cmd", "load"}, {"scene", "Scene 6"}});
    auto play = rectOf(g, "UiCanvas/PlayButton");
    // Under the opening shot START is not there to click; after it, it is.
    g.ok({{"cmd", "click"}, {"x", play[0] + play[2] / 2}, {"y", play[1] + play[3] / 2}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.ok({{"cmd", "find"}, {"path", "UiCanvas/PauseBtn"}})["activeInHierarchy"], false) << "a click on the opening starts nothing";
    g.skipOpening();
    g.ok({{"cmd", "click"}, {"x", play[0] + play[2] / 2}, {"y", play[1] + play[3] / 2}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.ok({{"cmd", "find"}, {"path", "UiCanvas/PauseBtn"}})["activeInHierarchy"], true) << "the click started the mission";
    // A confirmation panel covers the pause button: clicking there does not pause.
    g.ok({{"cmd", "call"}, {"component", "GameManager"}, {"method", "OnTapRestart"}});
    g.ok({{"cmd", "step"}, {"frames", 1}});
    auto pause = rectOf(g, "UiCanvas/PauseBtn");
    g.ok({{"cmd", "click"}, {"x", pause[0] + pause[2] / 2}, {"y", pause[1] + pause[3] / 2}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.ok({{"cmd", "find"}, {"path", "UiCanvas/pausedPanel"}})["activeSelf"], false);
    EXPECT_EQ(g.ok({{"cmd", "time"}})["timeScale"], 1.0);
    // Its cancel button closes it; then the same click pauses.
    auto no = rectOf(g, "UiCanvas/SureRestartPanel/Card/No");
    g.ok({{"cmd", "click"}, {"x", no[0] + no[2] / 2}, {"y", no[1] + no[3] / 2}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.ok({{"cmd", "find"}, {"path", "UiCanvas/SureRestartPanel"}})["activeSelf"], false);
    g.ok({{"cmd", "click"}, {"x", pause[0] + pause[2] / 2}, {"y", pause[1] + pause[3] / 2}});
    g.ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(g.ok({{"cmd", "find"}, {"path", "UiCanvas/pausedPanel"}})["activeSelf"], true);
}

TEST(Windowed, ResizingKeepsTheAnchors) {
    Game g(freshDir("resize"), {"--windowed"}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    startMission(g);
    auto small = rectOf(g, "UiCanvas/PauseBtn");
    Shot a = screenshot(g, "hud-1280x720");
    g.ok({{"cmd", "resize"}, {"width", 1920}, {"height", 1080}});
    auto big = rectOf(g, "UiCanvas/PauseBtn");
    Shot b = screenshot(g, "hud-1920x1080");
    EXPECT_EQ(a.t.width, 1280);
    EXPECT_EQ(b.t.width, 1920);
    EXPECT_EQ(b.t.height, 1080);
    // Top-right anchored: the gaps to the right and top edges scale with the window.
    EXPECT_NEAR((1920 - (big[0] + big[2])) / (1280 - (small[0] + small[2])), 1.5f, 0.02f);
    // The window grows by 1.5 in both directions, so a top gap of 20 pixels should become 30. A
    // gap under half a pixel counts as 0.5, which keeps the division defined.
    EXPECT_NEAR(big[1] / std::max(small[1], 0.5f), 1.5f, 0.05f);
    EXPECT_NEAR(big[2] / small[2], 1.5f, 0.02f);
}

TEST(Windowed, WithoutASoundDeviceTheGameRunsSilentlyAfterOneLine) {
    if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound device";
    Game g(freshDir("silent"), {"--windowed"}, "content");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    startMission(g);
    g.ok({{"cmd", "run"}, {"seconds", 1}});
    int lines = 0;
    Json log = g.ok({{"cmd", "log"}, {"since", 0}});
    // Adds one per line containing the phrase. The total must be exactly 1: silence in the log is
    // as wrong as a repeated message.
    for (auto& l : log["lines"]) lines += l.get<std::string>().find("no sound device") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// The settings screen shows what the window really does: on a software GL vertical sync cannot
// apply (VSYNC (N/A), no switch to turn on), and a remembered monitor that is not connected gives
// the first one, named, with nothing to switch to where it is the only one.
TEST(Windowed, TheSettingsScreenShowsTheSyncAndMonitorThatApply) {
    const std::string data = freshDir("effect"), config = data + "/config";
    std::filesystem::create_directories(config + "/riot-titan");
    std::ofstream(config + "/riot-titan/settings.json") << R"({"display": 5, "vsync": 1})";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Game g(data, {"--windowed", "--player-settings"}, "content");
    unsetenv("XDG_CONFIG_HOME");
    if (!windowAvailable(g)) GTEST_SKIP() << "no GL window here";
    EXPECT_TRUE(g.logHas("window: display 6 is not connected; opening on the first"));
    g.ok({{"cmd", "load"}, {"scene", "MainMenu"}});
    g.tap("UiCanvas/MenuColumn/Settings");
    g.step(1);
    const std::string card = "UiCanvas/SettingsPanel/Card/";
    const bool software = g.logHas("frames finished on the CPU");
    if (software) {
        EXPECT_EQ(g.get(card + "Label6", "Text"), "VSYNC (N/A)");
        EXPECT_EQ(g.get(card + "Vsync", "Toggle", "isOn"), false) << "asked for, but a software GL has no swap to wait on";
        EXPECT_EQ(g.get(card + "Vsync", "Toggle", "interactable"), false);
    }
    EXPECT_EQ(g.get(card + "Display/Label", "Text").get<std::string>().rfind("1 · ", 0), 0u);
    EXPECT_EQ(g.get(card + "Display", "Button", "interactable"), false) << "the offscreen driver has one display";
}
