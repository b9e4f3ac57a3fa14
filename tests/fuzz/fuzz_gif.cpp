// GIF bytes as a download brings them, and the same bytes read as a cache descriptor.
#include "platform/media/gif_decode.h"
#include "startup/MyGifs.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::fuzz::quiet();
    rt::GifImage gif;
    std::string err;
    rt::decodeGif(data, size, gif, err);
    rt::MyGifManager::parseDescriptor(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
