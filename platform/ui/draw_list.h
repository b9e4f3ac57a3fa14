// What the canvas asks the screen to draw this frame, in window pixels, back to front.
// Built by platform/ui without any graphics library; drawn by the GL backend (Dear ImGui
// draw lists). Text is UTF-8; every string the game can show is in the glyph atlas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace rt {

struct Texture;

enum class FillKind : uint8_t { None, Horizontal, Vertical, Radial360 };
enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left origin, pixels
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct UiDrawCmd {
    enum class Kind : uint8_t { Rect, Image, Text } kind = Kind::Rect;
    UiRect rect;
    UiRect clip;               // w == 0: no clip
    Color color;               // tint for images, fill for rects, text colour
    float rounding = 0;        // corner radius, pixels
    // Image
    const Texture* texture = nullptr;  // null: a flat colour
    Vec2 uv0{0, 0}, uv1{1, 1};
    FillKind fill = FillKind::None;
    float fillAmount = 1;      // 0..1
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
    uint8_t fillOrigin = 0;    // radial: where the sweep starts, 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true; // radial: sweep direction on screen
    // Text
    std::string text;
    float fontSize = 24;       // pixels, already scaled to the window
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 1.5f; // pixels
    bool wrap = false;         // break lines at rect.w (words, or between CJK characters)
};

struct UiDrawList {
    int width = 0, height = 0;  // window size in pixels
    std::vector<UiDrawCmd> cmds;
    void clear() { cmds.clear(); used_ = 0; }

    // Rebuilding without allocation: begin() rewinds, add() hands out the next slot reset
    // to defaults (its text keeps its capacity), end() drops the slots not handed out.
    void begin(int w, int h) { width = w; height = h; used_ = 0; }
    UiDrawCmd& add() {
        if (used_ == cmds.size()) { cmds.emplace_back(); return cmds[used_++]; }
        UiDrawCmd& c = cmds[used_++];
        std::string keep = std::move(c.text);
        c = UiDrawCmd{};
        c.text = std::move(keep);
        c.text.clear();
        return c;
    }
    void end() { cmds.resize(used_); }

private:
    size_t used_ = 0;
};

}  // namespace rt
