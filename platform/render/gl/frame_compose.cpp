// The scene stretched and the UI laid over it on the CPU: two rows of the scene blended into
// one, then that row's pixels in pairs, 6-bit weights throughout (what a GPU's bilinear filter
// gives, within a step or two of 255). The fast path does both with SSSE3's byte shuffles and
// byte multiply-adds; the plain path computes the same values one by one.
#include "platform/render/gl/frame_compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define RT_COMPOSE_SSSE3 1
#define RT_SSSE3 __attribute__((target("ssse3")))
#endif

namespace rt {

namespace {

// Where destination pixel i of n falls on a source of m pixels, sampled at its centre with
// clamp to edge: the first of the two source pixels and the weight of the second, in 64ths.
void taps(int n, int m, std::vector<int32_t>& first, std::vector<int8_t>& weight) {
    first.resize(size_t(n));
    weight.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double t = (double(i) + 0.5) * double(m) / double(n) - 0.5;
        int s = int(std::floor(t));
        int f = int(std::lround((t - s) * 64));
        if (f == 64) ++s, f = 0;
        if (s < 0) s = 0, f = 0;
        if (s >= m - 1) s = m - 1, f = 0;
        first[size_t(i)] = s;
        weight[size_t(i)] = int8_t(f);
    }
}

// Rounded (a * (64 - f) + b * f) / 64.
inline uint8_t mix(int a, int b, int f) { return uint8_t((a * (64 - f) + b * f + 32) >> 6); }

// One window pixel from source pixel p and the next, in the window's channel order.
inline uint32_t pixel(const uint8_t* p, int f, bool bgr) {
    const uint32_t r = mix(p[0], p[4], f), g = mix(p[1], p[5], f), b = mix(p[2], p[6], f);
    return (bgr ? (b | g << 8 | r << 16) : (r | g << 8 | b << 16)) | 0xff000000u;
}

// out = out * (1 - cover) + layer over n pixels, premultiplied, in the window's channel order.
void overPlain(const uint32_t* ui, uint32_t* out, int n) {
    for (int px = 0; px < n; ++px) {
        const uint32_t u = ui[px];
        if (!u) continue;
        const uint32_t inv = 255 - (u >> 24), d = out[px];
        uint32_t v = 0xff000000u;
        for (int k = 0; k < 24; k += 8) {
            uint32_t m = ((d >> k) & 255) * inv + 128;
            m = (m + (m >> 8)) >> 8;  // / 255, exact for these values
            v |= std::min(255u, m + ((u >> k) & 255)) << k;
        }
        out[px] = v;
    }
}

#if RT_COMPOSE_SSSE3
RT_SSSE3 void blendRowsFast(const uint8_t* a, const uint8_t* b, int bytes, int f, uint8_t* out) {
    const __m128i w = _mm_set1_epi16(int16_t((f << 8) | (64 - f))), round = _mm_set1_epi16(32);
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_maddubs_epi16(_mm_unpacklo_epi8(va, vb), w), round), 6);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_maddubs_epi16(_mm_unpackhi_epi8(va, vb), w), round), 6);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < bytes; ++i) out[i] = mix(a[i], b[i], f);
}

// Two window pixels from their four source pixels: each channel's two sources side by side,
// times their weights, rounded to whole values (16 bits each).
template <class Pair>
RT_SSSE3 inline __m128i pairOf(const uint8_t* row, const Pair& p) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + size_t(p.first) * 4));
    const __m128i v = _mm_shuffle_epi8(src, _mm_load_si128(reinterpret_cast<const __m128i*>(p.shuffle)));
    const __m128i sum = _mm_maddubs_epi16(v, _mm_load_si128(reinterpret_cast<const __m128i*>(p.weights)));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(32)), 6);
}

template <class Pair>
RT_SSSE3 void stretchRowFast(const uint8_t* row, const Pair* pairs, uint32_t* out, int w) {
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 4 <= w; x += 4, pairs += 2) {
        const __m128i v = _mm_packus_epi16(pairOf(row, pairs[0]), pairOf(row, pairs[1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(v, opaque));
    }
    for (; x + 2 <= w; x += 2, ++pairs) {
        const Pair& p = *pairs;
        for (int j = 0; j < 2; ++j) {
            uint8_t c[4];
            for (int k = 0; k < 4; ++k) {
                const int i = j * 8 + k * 2;
                c[k] = uint8_t((row[size_t(p.first) * 4 + p.shuffle[i]] * p.weights[i] + row[size_t(p.first) * 4 + p.shuffle[i + 1]] * p.weights[i + 1] + 32) >> 6);
            }
            out[x + j] = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xff000000u;
        }
    }
}

// Two pixels of the layer (u) over two of the scene (d), 16 bits a channel.
RT_SSSE3 inline __m128i overOf(__m128i u, __m128i d) {
    const __m128i alphas = _mm_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    __m128i m = _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), _mm_shuffle_epi8(u, alphas)));
    m = _mm_add_epi16(m, _mm_set1_epi16(128));
    m = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);  // / 255, exact here
    return _mm_add_epi16(m, u);
}

RT_SSSE3 void overFast(const uint32_t* ui, uint32_t* out, int n) {
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(0xff000000u));
    int px = 0;
    for (; px + 4 <= n; px += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ui + px));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(u, zero)) == 0xffff) continue;  // nothing over these four
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + px));
        const __m128i lo = overOf(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = overOf(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + px), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
    overPlain(ui + px, out + px, n - px);
}
#endif

}  // namespace

bool FrameCompose::fast() {
#if RT_COMPOSE_SSSE3
    return __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}

void FrameCompose::prepare() {
    const int key[5] = {sceneW, sceneH, w, h, bgr};
    if (std::equal(key, key + 5, preparedFor_)) return;
    std::copy(key, key + 5, preparedFor_);
    std::vector<int32_t> first;
    std::vector<int8_t> weight;
    taps(h, sceneH, first, weight);
    rows_.resize(size_t(h));
    for (int i = 0; i < h; ++i) rows_[size_t(i)] = {first[size_t(i)], weight[size_t(i)]};
    taps(w, sceneW, first, weight);
    cols_.resize(size_t(w));
    for (int i = 0; i < w; ++i) cols_[size_t(i)] = {first[size_t(i)], weight[size_t(i)]};
    // Pairs: the two pixels' sources lie within four pixels from the first's (the scene is never
    // wider than the window). A window of odd width leaves its last pixel to the plain path.
    pairs_.resize(size_t(w / 2));
    const int order[4] = {bgr ? 2 : 0, 1, bgr ? 0 : 2, 3};
    for (size_t p = 0; p < pairs_.size(); ++p) {
        Pair& q = pairs_[p];
        q.first = first[p * 2];
        for (int j = 0; j < 2; ++j) {
            const int a = first[p * 2 + size_t(j)] - q.first, f = weight[p * 2 + size_t(j)];
            for (int k = 0; k < 4; ++k) {
                q.shuffle[j * 8 + k * 2] = uint8_t(a * 4 + order[k]);
                q.shuffle[j * 8 + k * 2 + 1] = uint8_t((a + 1) * 4 + order[k]);
                q.weights[j * 8 + k * 2] = int8_t(64 - f);
                q.weights[j * 8 + k * 2 + 1] = int8_t(f);
            }
        }
    }
}

void FrameCompose::run(int y0, int y1, uint8_t* row) const {
    const size_t sceneRow = size_t(sceneW) * 4;
    const int tiles = (w + tile - 1) / tile;
#if RT_COMPOSE_SSSE3
    const bool quick = simd && fast();
#endif
    for (int y = y0; y < y1; ++y) {
        // GL rows run from the bottom: window row y is GL row h-1-y, sampled as GL samples it.
        const Tap& r = rows_[size_t(h - 1 - y)];
        const uint8_t* a = scene + size_t(r.first - sceneFirstRow) * sceneRow;
        uint32_t* out = reinterpret_cast<uint32_t*>(dest + size_t(y) * size_t(pitch));
        int x = 0;  // window pixels done
#if RT_COMPOSE_SSSE3
        if (quick) {
            if (r.weight) blendRowsFast(a, a + sceneRow, int(sceneRow), r.weight, row);
            else std::memcpy(row, a, sceneRow);
        } else
#endif
        {
            for (size_t i = 0; i < sceneRow; ++i) row[i] = r.weight ? mix(a[i], a[i + sceneRow], r.weight) : a[i];
        }
        for (int k = 0; k < 3; ++k) std::memcpy(row + sceneRow + size_t(k) * 4, row + sceneRow - 4, 4);  // the edge, repeated
#if RT_COMPOSE_SSSE3
        if (quick) {
            stretchRowFast(row, pairs_.data(), out, w);
            x = w - w % 2;
        }
#endif
        for (; x < w; ++x) out[x] = pixel(row + size_t(cols_[size_t(x)].first) * 4, cols_[size_t(x)].weight, bgr);
        if (!squares) continue;

        // The layer over it, square by square where it covers.
        const int32_t* rowSlots = slots + size_t(y / tile) * size_t(tiles);
        const size_t inSquare = size_t(y % tile) * size_t(tile) * 4;
        for (int t = 0; t < tiles; ++t) {
            if (rowSlots[t] < 0) continue;
            const uint32_t* ui = reinterpret_cast<const uint32_t*>(squares + size_t(rowSlots[t]) * size_t(tile) * size_t(tile) * 4 + inSquare);
            const int x0 = t * tile, n = std::min(tile, w - x0);
#if RT_COMPOSE_SSSE3
            if (quick) overFast(ui, out + x0, n);
            else
#endif
                overPlain(ui, out + x0, n);
        }
    }
}

int FrameCompose::rowsWithin(int end) const {
    // The GL rows' samples only move up the scene: the rows that fit are the first ones.
    const auto fits = std::partition_point(rows_.begin(), rows_.end(), [end](const Tap& t) { return t.first + (t.weight ? 1 : 0) < end; });
    return h - int(fits - rows_.begin());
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

void ComposeThreads::run(FrameCompose& c, int y0, int y1) {
    c.prepare();
    if (y1 < 0) y1 = c.h;
    for (auto& s : scratch_)
        if (s.size() < c.scratchSize()) s.resize(c.scratchSize());
    if (y1 - y0 < 32) {  // not worth waking a thread for
        c.run(y0, y1, scratch_[0].data());
        return;
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { loop(); });
    const int split = (y0 + y1) / 2;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = &c;
        split_ = split;
        end_ = y1;
        busy_ = true;
    }
    wake_.notify_one();
    c.run(y0, split, scratch_[0].data());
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
        const int split = split_, end = end_;
        lock.unlock();
        job->run(split, end, scratch_[1].data());
        lock.lock();
        busy_ = false;
        done_.notify_one();
    }
}

}  // namespace rt
