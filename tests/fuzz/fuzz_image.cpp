// PNG and JPG bytes as a download or the cache brings them.
#include "platform/media/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::Texture t;
    std::string err;
    // Smaller bounds than the game's keep each run quick; the checks are the same.
    rt::decodeImage(data, size, t, err, rt::ImageLimits{1024, 1024});
    return 0;
}
