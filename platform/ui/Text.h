// A text label: UTF-8 (Chinese and Latin), a size in reference pixels scaled with the
// canvas, nine alignments, a colour and an outline that keeps it readable over the 3D view.
// Labels do not stop pointer hits unless raycastTarget is set (they sit on buttons and panels).
// A label with a key shows that id of the string tables (Strings) in the language shown, and
// follows a language change at once; `text` then holds what is shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/describe.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Strings.h"

namespace rt {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
template <> struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"UpperLeft", "UpperCenter", "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft", "LowerCenter", "LowerRight"};
};

class Text final : public Graphic {
public:
    Text();
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    std::string text;
    std::string key;             // an id of the string tables; empty: `text` is shown as set
    float fontSize = 24;         // reference pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;            // break lines at the rect's width
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 1.5f;   // reference pixels
    bool bestFit = false;        // the largest size in minSize..maxSize that fits the rect
    float minSize = 10;          // reference pixels
    float maxSize = 40;

    // Size of a block of text in pixels at font size px, broken at wrapWidth (0: no breaks).
    // The GL backend sets it from the real font; the default estimates (CJK 1 em, Latin 0.55 em).
    static inline std::function<Vec2(std::string_view text, float px, float wrapWidth)> measure;
    static Vec2 measureText(std::string_view text, float px, float wrapWidth);

    // The font size in window pixels this label draws at inside rect (best fit applied).
    float drawSize(const UiRect& rect, Vec2 unit);

    void emit(UiDrawList& out, const UiRect& rect, Vec2 unit, float alpha) override;
    void Awake() override { refresh(); }

    // Shows the id `id` with its fields filled, now and after every language change.
    void setKey(std::string id, WordArgs args = {});
    // Shows `raw` as written (no id): numbers, names, texts read from files.
    void setRaw(std::string raw);
    // `text` from the key again if the language or the key changed since it was resolved.
    void refresh();
    // Every live label with a key, at once (a language change).
    static void refreshAll();

    static void describe(Describe<Text>& d) {
        describeGraphic(d);
        d.field<&Text::text>("text");
        d.field<&Text::key, &Text::keyChanged>("key");
        d.field<&Text::fontSize>("fontSize");
        d.field<&Text::alignment>("alignment");
        d.field<&Text::wrap>("wrap");
        d.field<&Text::outline>("outline");
        d.field<&Text::outlineColor>("outlineColor");
        d.field<&Text::outlineWidth>("outlineWidth");
        d.field<&Text::bestFit>("bestFit");
        d.field<&Text::minSize>("minSize");
        d.field<&Text::maxSize>("maxSize");
    }

private:
    void keyChanged() { resolvedGen_ = 0; refresh(); }

    WordArgs args_;
    uint64_t resolvedGen_ = 0;   // Strings::generation() when text was taken from the key
    std::string resolvedKey_;
    // Every live label, for refreshAll (unlinked when destroyed).
    Text* prev_ = nullptr;
    Text* next_ = nullptr;
    static inline Text* first_ = nullptr;

    // Best fit is searched again only when the text, the rect or the limits change.
    std::string fitText_;
    float fitW_ = -1, fitH_ = -1, fitMin_ = -1, fitMax_ = -1, fitUnit_ = -1, fitPx_ = 0;
};

}  // namespace rt
