// The encrypted-text decoder of the local content files: Base64, then salt, IV and
// Rijndael-256-CBC blocks, padding and the UTF-8 check.
#include "platform/crypto/encrypted_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string err;
    rt::decryptText(text, "fuzz pass phrase", &err);
    rt::isValidUtf8(text);
    return 0;
}
