// The scene stretched and the UI laid over it on the CPU: rows of the scene blended in pairs
// into a row of 16-bit values, then columns in pairs from that row, 7-bit weights throughout
// (what a GPU's bilinear filter gives, within one step of 255).
#include "platform/render/gl/frame_compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

namespace {

// Where destination pixel i of n falls on a source of m pixels, sampled at its centre with
// clamp to edge: the first of the two source pixels and the weight of the second.
void taps(int n, int m, std::vector<int32_t>& first, std::vector<int16_t>& weight) {
    first.resize(size_t(n));
    weight.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double t = (double(i) + 0.5) * double(m) / double(n) - 0.5;
        int s = int(std::floor(t));
        int f = int(std::lround((t - s) * 128));
        if (f == 128) ++s, f = 0;
        if (s < 0) s = 0, f = 0;
        if (s >= m - 1) s = m - 1, f = 0;
        first[size_t(i)] = s;
        weight[size_t(i)] = int16_t(f);
    }
}

// One row of values between two source rows: 128ths of a channel, 16 bits each. The pixel past
// the end repeats the last, so that a pair can always be read.
void blendRows(const uint8_t* a, const uint8_t* b, int pixels, int f, int16_t* out) {
    const int n = pixels * 4;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), wa = _mm_set1_epi16(int16_t(128 - f)), wb = _mm_set1_epi16(int16_t(f));
    for (; i + 16 <= n; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa), _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), hi);
    }
#endif
    for (; i < n; ++i) out[i] = int16_t(a[i] * (128 - f) + b[i] * f);
    std::memcpy(out + n, out + n - 4, 4 * sizeof(int16_t));
}

}  // namespace

void FrameCompose::prepare() {
    const int key[4] = {sceneW, sceneH, w, h};
    if (std::equal(key, key + 4, preparedFor_)) return;
    std::copy(key, key + 4, preparedFor_);
    std::vector<int32_t> first;
    std::vector<int16_t> weight;
    taps(w, sceneW, first, weight);
    cols_.resize(size_t(w));
    for (int i = 0; i < w; ++i) cols_[size_t(i)] = {first[size_t(i)] * 4, weight[size_t(i)]};
    taps(h, sceneH, first, weight);
    rows_.resize(size_t(h));
    for (int i = 0; i < h; ++i) rows_[size_t(i)] = {first[size_t(i)], weight[size_t(i)]};
}

void FrameCompose::run(int y0, int y1, int16_t* row) const {
    const size_t sceneRow = size_t(sceneW) * 4;
    const int tiles = (w + tile - 1) / tile;
    for (int y = y0; y < y1; ++y) {
        // GL rows run from the bottom: window row y is GL row h-1-y, sampled as GL samples it.
        const Tap& r = rows_[size_t(h - 1 - y)];
        const uint8_t* a = scene + size_t(r.first) * sceneRow;
        const uint8_t* b = r.weight ? a + sceneRow : a;
        blendRows(a, b, sceneW, r.weight, row);
        uint32_t* out = reinterpret_cast<uint32_t*>(dest + size_t(y) * size_t(pitch));
        int x = 0;
#if defined(__SSE2__)
        const __m128i round = _mm_set1_epi32(1 << 13), opaque = _mm_set1_epi32(int(0xff000000u));
        for (; x + 2 <= w; x += 2) {
            const Tap& c0 = cols_[size_t(x)];
            const Tap& c1 = cols_[size_t(x) + 1];
            // Two neighbouring source values, channel by channel side by side, times their weights.
            __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c0.first));
            __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c1.first));
            p0 = _mm_unpacklo_epi16(p0, _mm_srli_si128(p0, 8));
            p1 = _mm_unpacklo_epi16(p1, _mm_srli_si128(p1, 8));
            p0 = _mm_madd_epi16(p0, _mm_set1_epi32(int((uint32_t(uint16_t(c0.weight)) << 16) | uint32_t(128 - c0.weight))));
            p1 = _mm_madd_epi16(p1, _mm_set1_epi32(int((uint32_t(uint16_t(c1.weight)) << 16) | uint32_t(128 - c1.weight))));
            p0 = _mm_srai_epi32(_mm_add_epi32(p0, round), 14);
            p1 = _mm_srai_epi32(_mm_add_epi32(p1, round), 14);
            __m128i p = _mm_packs_epi32(p0, p1);
            if (bgr) p = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            p = _mm_or_si128(_mm_packus_epi16(p, p), opaque);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), p);
        }
#endif
        for (; x < w; ++x) {
            const Tap& c = cols_[size_t(x)];
            uint32_t ch[4];
            for (int k = 0; k < 4; ++k)
                ch[k] = uint32_t((row[c.first + k] * (128 - c.weight) + row[c.first + 4 + k] * c.weight + (1 << 13)) >> 14);
            out[x] = bgr ? (ch[2] | ch[1] << 8 | ch[0] << 16 | 0xff000000u) : (ch[0] | ch[1] << 8 | ch[2] << 16 | 0xff000000u);
        }
        if (!layer) continue;

        // The layer over it, square by square where it covers: scene times (1 - cover) + layer.
        const uint8_t* marks = covered + size_t(y / tile) * size_t(tiles);
        const uint32_t* ui = reinterpret_cast<const uint32_t*>(layer + size_t(h - 1 - y) * size_t(w) * 4);
        for (int t = 0; t < tiles;) {
            if (!marks[t]) { ++t; continue; }
            int e = t;
            while (e < tiles && marks[e]) ++e;
            int px = t * tile;
            const int end = std::min(w, e * tile);
            t = e;
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
            for (; px + 4 <= end; px += 4) {
                const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ui + px));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(u, zero)) == 0xffff) continue;  // nothing over these four
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + px));
                auto over = [&](__m128i u16, __m128i d16) {
                    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(u16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
                    __m128i m = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), half);
                    m = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);  // / 255, exact here
                    return _mm_add_epi16(m, u16);
                };
                const __m128i lo = over(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(d, zero));
                const __m128i hi = over(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(d, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + px), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
            }
#endif
            for (; px < end; ++px) {
                const uint32_t u = ui[px];
                if (!u) continue;
                const uint32_t inv = 255 - (u >> 24), d = out[px];
                uint32_t v = 0xff000000u;
                for (int k = 0; k < 24; k += 8) {
                    uint32_t m = ((d >> k) & 255) * inv + 128;
                    m = (m + (m >> 8)) >> 8;
                    v |= std::min(255u, m + ((u >> k) & 255)) << k;
                }
                out[px] = v;
            }
        }
    }
}

ComposeThreads::~ComposeThreads() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void ComposeThreads::run(FrameCompose& c) {
    c.prepare();
    for (auto& s : scratch_)
        if (s.size() < c.scratchSize()) s.resize(c.scratchSize());
    if (c.h < 64) {  // not worth waking a thread for
        c.run(0, c.h, scratch_[0].data());
        return;
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { loop(); });
    const int split = c.h / 2;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &c;
        split_ = split;
        busy_ = true;
    }
    wake_.notify_one();
    c.run(0, split, scratch_[0].data());
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    job_ = nullptr;
}

void ComposeThreads::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || (busy_ && job_); });
        if (quit_) return;
        const FrameCompose* job = job_;
        const int split = split_;
        lock.unlock();
        job->run(split, job->h, scratch_[1].data());
        lock.lock();
        busy_ = false;
        done_.notify_one();
    }
}

}  // namespace rt
