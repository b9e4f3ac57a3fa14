// A picture in CPU memory (RGBA8, rows top to bottom), uploaded by the GL backend on
// first use and again whenever `version` changes. Headless code uses the pixels only. A
// picture read from a content file names it: once uploaded the GL backend lets its pixels go
// (rgba empty, the size kept) and reads the file again should a new GL context need them
// (code that changes such a picture's pixels clears `file` first).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes (none once uploaded, with `file`)
    std::string file;           // the content file the pixels come from; empty: made or fetched
    uint64_t version = 1;       // bump after changing rgba
    bool repeat = true;         // wrap mode: repeat, else clamp
    bool smooth = true;         // linear filtering with mipmaps, else nearest
    uint32_t gpuId = 0;         // owned by the GL backend
    uint64_t gpuVersion = 0;
    std::shared_ptr<void> gpuLease;  // GL backend: frees gpuId when the last copy of this texture goes
};

}  // namespace rt
