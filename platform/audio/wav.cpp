// WAV decoding: walks the RIFF chunks, takes "fmt " and "data", converts to 16-bit.
#include "platform/audio/wav.h"

#include <cmath>
#include <cstring>

namespace rt {
namespace {

// Turns an in-memory RIFF/WAVE image into interleaved 16-bit samples. The chunk walk only records
// the format fields and where the sample bytes lie; the checks after it decide whether that
// combination can be converted. The clip is written last, so a false return leaves it as it was.
// Integer fields are assembled byte by byte, which makes them independent of the host's byte order
// and alignment.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Clamping comes before scaling so the result fits 16 bits: 1.7 becomes 32767 and -1 becomes
// -32767. NaN needs its own test because it would slip through both clamp comparisons.
int16_t fromFloat(double v) {
    if (!(v == v)) return 0;  // NaN
    v = v < -1 ? -1 : v > 1 ? 1 : v;
    return int16_t(std::lround(v * 32767.0));
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

}  // namespace

bool decodeWav(const uint8_t* d, size_t size, AudioClip& clip, std::string& err) {
    if (size > kMaxWavBytes) { err = "file over " + std::to_string(kMaxWavBytes >> 20) + " MiB"; return false; }
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        err = "not a RIFF/WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t pos = 12;
    // Requiring a whole 8-byte chunk header keeps body within size, so the subtraction for avail
    // cannot wrap.
    while (pos + 8 <= size) {
        const uint8_t* id = d + pos;
        size_t len = u32(d + pos + 4);
        size_t body = pos + 8;
        size_t avail = size - body;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) { err = "short fmt chunk"; return false; }
            format = u16(d + body);
            channels = u16(d + body + 2);
            rate = u32(d + body + 4);
            blockAlign = u16(d + body + 12);
            bits = u16(d + body + 14);
            if (format == kExtensible) {
                if (len < 40) { err = "short extensible fmt chunk"; return false; }
                format = u16(d + body + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFmt) { err = "data before fmt"; return false; }
            pcm = d + body;
            pcmBytes = len < avail ? len : avail;  // streamed files leave the length open or too long
            break;
        }
        // A skipped chunk that claims more than is left ends the walk, and the checks below report
        // what was not found.
        if (len > avail) break;
        // For example, a 5-byte body starting at 20 puts the next header at 26.
        pos = body + len + (len & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) { err = "no fmt chunk"; return false; }
    if (!pcm) { err = "no data chunk"; return false; }
    if (channels < 1 || channels > 2) { err = "unsupported channel count " + std::to_string(channels); return false; }
    if (rate < 4000 || rate > 192000) { err = "unsupported rate " + std::to_string(rate); return false; }
    bool okFormat = (format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                    (format == kFloat && (bits == 32 || bits == 64));
    if (!okFormat) { err = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits"; return false; }
    size_t bytes = bits / 8;
    // Frames must be tightly packed, 6 bytes for 24-bit stereo, because the loop below steps by
    // sample size alone.
    if (blockAlign != bytes * channels) { err = "inconsistent block size"; return false; }

    size_t count = pcmBytes / bytes;
    // Drops a trailing partial frame: 10 bytes of 16-bit stereo give 5 samples, cut to 4.
    count -= count % channels;
    clip.frequency = int(rate);
    clip.channels = channels;
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pcm + i * bytes;
        int16_t v = 0;
        if (format == kPcm) {
            switch (bits) {
                // Recentred on 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
                case 8: v = int16_t((int(p[0]) - 128) << 8); break;  // 8-bit WAV is unsigned
                case 16: v = int16_t(u16(p)); break;
                case 24: v = int16_t(u16(p + 1)); break;             // keep the top 16 bits
                case 32: v = int16_t(u16(p + 2)); break;
            }
        } else if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            v = fromFloat(f);
        } else {
            double f;
            std::memcpy(&f, p, 8);
            v = fromFloat(f);
        }
        clip.samples[i] = v;
    }
    return true;
}

}  // namespace rt
