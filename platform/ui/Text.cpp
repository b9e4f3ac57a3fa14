// Label draw commands, the default text size estimate and best fit.
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace rt {

Text::Text() {
    raycastTarget = false;
    next_ = first_;
    if (first_) first_->prev_ = this;
    first_ = this;
}

Text::~Text() {
    if (prev_) prev_->next_ = next_;
    else first_ = next_;
    if (next_) next_->prev_ = prev_;
}

void Text::setKey(std::string id, WordArgs args) {
    key = std::move(id);
    args_ = std::move(args);
    // refresh() does not compare args_, so the same id with new values would be skipped; 0 never
    // equals a generation and forces the lookup.
    resolvedGen_ = 0;
    refresh();
}

void Text::setRaw(std::string raw) {
    // With no key, refresh() returns early, so a language change leaves the raw text alone.
    key.clear();
    args_.clear();
    text = std::move(raw);
}

void Text::refresh() {
    if (key.empty()) return;
    const uint64_t gen = Strings::generation();
    // The key is compared as well because it is a public field that can be assigned without
    // setKey.
    if (gen == resolvedGen_ && key == resolvedKey_) return;
    text = Strings::get(key, args_);
    resolvedGen_ = gen;
    resolvedKey_ = key;
}

void Text::refreshAll() {
    for (Text* t = first_; t; t = t->next_) t->refresh();
}

// Advance of one code point in ems, for the estimate: CJK and other wide scripts are square.
static float estimateAdvance(uint32_t cp) {
    if (cp == ' ') return 0.3f;
    if (cp < 0x80) return 0.55f;
    if (cp >= 0x1100) return 1.0f;
    return 0.6f;
}

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes count as one each.
static uint32_t nextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = s[i++];
    // The lead byte tells how many continuation bytes should follow. E4 B8 AD gives 2 and starts
    // at 4, then 0x138, then 0x4E2D. The loop stops at a byte that is not a continuation, so a cut
    // sequence does not swallow the next character.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 7 : extra == 2 ? c & 15 : extra == 1 ? c & 31 : c;
    for (int k = 0; k < extra && i < s.size() && (s[i] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i++] & 63);
    return cp;
}

Vec2 Text::measureText(std::string_view text, float px, float wrapWidth) {
    if (measure) return measure(text, px, wrapWidth);
    const float lineH = px * 1.2f;
    float lineW = 0, widest = 0;
    int lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = nextCodePoint(text, i);
        if (cp == '\n') { widest = std::max(widest, lineW); lineW = 0; ++lines; continue; }
        float a = estimateAdvance(cp) * px;
        // Breaks before any character, not at words; lineW > 0 keeps a glyph wider than wrapWidth
        // from leaving an empty line. Three CJK characters at px 20 and wrapWidth 50 break after
        // the second: 40 wide, 48 high.
        if (wrapWidth > 0 && lineW > 0 && lineW + a > wrapWidth) { widest = std::max(widest, lineW); lineW = 0; ++lines; }
        lineW += a;
    }
    widest = std::max(widest, lineW);
    return {widest, lines * lineH};
}

float Text::drawSize(const UiRect& rect, Vec2 unit) {
    float u = unit.y;
    if (!bestFit) return fontSize * u;
    if (fitText_ == text && fitW_ == rect.w && fitH_ == rect.h && fitMin_ == minSize && fitMax_ == maxSize && fitUnit_ == u)
        return fitPx_;
    fitText_ = text;
    fitW_ = rect.w, fitH_ = rect.h, fitMin_ = minSize, fitMax_ = maxSize, fitUnit_ = u;
    // Largest whole reference size that fits; never below minSize even when nothing fits.
    int lo = int(std::ceil(minSize)), hi = int(std::floor(maxSize));
    if (hi < lo) hi = lo;
    int best = lo;
    // Binary search, which relies on the measured block growing with the size. With 10..40 it
    // tries 25 first, then 33 if that fits or 17 if not.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        Vec2 s = measureText(text, mid * u, wrap ? rect.w : 0);
        if (s.x <= rect.w + 0.5f && s.y <= rect.h + 0.5f) { best = mid; lo = mid + 1; }
        else hi = mid - 1;
    }
    fitPx_ = best * u;
    return fitPx_;
}

void Text::emit(UiDrawList& out, const UiRect& rect, Vec2 unit, float alpha) {
    refresh();
    Color c = drawColor(alpha);
    if (text.empty() || c.a <= 0) return;
    UiDrawCmd& d = out.add();
    d.kind = UiDrawCmd::Kind::Text;
    d.rect = rect;
    d.color = c;
    d.text.assign(text);  // the slot's buffer is reused from frame to frame
    d.fontSize = drawSize(rect, unit);
    // The enum runs row by row: MiddleRight is 5, so 5 % 3 = 2 is Right and 5 / 3 = 1 is Middle.
    int a = int(alignment);
    d.align = TextAlign(a % 3);
    d.valign = TextVAlign(a / 3);
    d.wrap = wrap;
    d.outline = outline;
    Color oc = outlineColor;
    // The outline colour does not pass through drawColor, so the fade is applied to it here.
    oc.a *= alpha * tint.a;
    d.outlineColor = oc;
    d.outlineWidth = outlineWidth * unit.y;
}

}  // namespace rt
