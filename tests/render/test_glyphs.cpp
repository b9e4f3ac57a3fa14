// The glyph set: every character of the game's texts, from code and from content files.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/render/glyphs.h"

using namespace rt;
using namespace rt::test;

using GlyphTest = RenderTest;

// Gathers characters from content files and from single strings into one shared set, which is
// cleared first so that earlier tests leave nothing behind. Files are searched through nested
// folders, lists and objects, and decode() turns text into the code points that has() looks up. A
// version number changes when the set grows, which tells an atlas when to rebuild, and ranges()
// then gives the set as runs of neighbouring code points.
TEST_F(GlyphTest, CollectsEveryStringInEveryContentFileOnce) {
    Glyphs::clear();
    write("scenes/mission.json", R"({"objects": [{"name": "任务", "fields": {"text": ["击败所有囚犯", {"deep": "帧"}]}}]})");
    write("missions/nested/deeper/words.json", R"(["逃离监狱！"])");
    write("notes.txt", "忽略");
    write("broken.json", "{\"text\": \"坏");
    // Two files count: the mission and the deeply nested word list. The text file and the broken
    // JSON add neither to the count nor to the set.
    EXPECT_EQ(Glyphs::addContentFolder(content.string()), 2);
    for (const char* s : {"任", "务", "击", "犯", "帧", "逃", "！"}) {
        uint32_t cp = 0;
        size_t i = 0;
        ASSERT_TRUE(Glyphs::decode(s, i, cp));
        EXPECT_TRUE(Glyphs::has(cp)) << s;
    }
    EXPECT_FALSE(Glyphs::has(0x5ffd)) << "忽 is only in a text file";
    EXPECT_FALSE(Glyphs::has(0x574f)) << "坏 is only in a broken file";
    uint64_t v = Glyphs::version();
    EXPECT_FALSE(Glyphs::add("任务"));
    EXPECT_EQ(Glyphs::version(), v) << "nothing new, atlas stays";
    EXPECT_TRUE(Glyphs::add("Mission 1"));
    EXPECT_NE(Glyphs::version(), v);
    EXPECT_EQ(Glyphs::addContentFolder((content / "absent").string()), 0);
}

TEST_F(GlyphTest, DecodesUtf8AndSkipsMalformedBytes) {
    struct Case { const char* what; std::string bytes; std::vector<uint32_t> cps; };
    // Three bytes e4 bb bb carry the bits 4, 3b and 3b, which join to 0x4efb. The overlong pair
    // would spell a slash (0x2f) and the surrogate bytes 0xd800; both are dropped, and the
    // character after them still comes through.
    for (const auto& c : {Case{"ascii", "Ab", {'A', 'b'}},
                          Case{"two bytes", "\xc3\xa9", {0xe9}},
                          Case{"three bytes", "\xe4\xbb\xbb", {0x4efb}},
                          Case{"four bytes", "\xf0\x9f\x98\x80", {0x1f600}},
                          Case{"stray continuation", "\x80Z", {'Z'}},
                          Case{"truncated", "\xe4\xbb", {}},
                          Case{"overlong slash", "\xc0\xaf!", {'!'}},
                          Case{"surrogate", "\xed\xa0\x80x", {'x'}}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> got;
        // The loop has no step of its own: decode moves i forward, on failure too, or a bad byte
        // would hold it here for ever.
        for (size_t i = 0; i < c.bytes.size();) {
            uint32_t cp;
            if (Glyphs::decode(c.bytes, i, cp)) got.push_back(cp);
        }
        EXPECT_EQ(got, c.cps);
    }
    Glyphs::clear();
    // The literal is split because d is a hex digit and would otherwise become part of the \x01
    // escape.
    Glyphs::add("ab\x01" "d\xe4\xbb\xbb");
    auto r = Glyphs::ranges();
    // The runs are a to b, d alone and 0x4efb alone; the missing c splits the letters.
    ASSERT_EQ(r.size(), 3u) << "control characters are not drawn";
    EXPECT_EQ(r[0], (std::pair<uint32_t, uint32_t>{'a', 'b'}));
    EXPECT_EQ(r[2], (std::pair<uint32_t, uint32_t>{0x4efb, 0x4efb}));
    EXPECT_EQ(Glyphs::ranges(0xffff).size(), 3u);
    Glyphs::add("\xf0\x9f\x98\x80");
    EXPECT_EQ(Glyphs::ranges(0xffff).size(), 3u) << "the atlas range stops at the basic plane";
}
