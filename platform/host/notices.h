// The game's licence and the notices of the libraries and font it is built on, as shipped in
// LICENSE and THIRD-PARTY-NOTICES.txt (compiled in, so the binary carries them wherever it goes).
#pragma once

namespace rt {

const char* licenceNotices();

}  // namespace rt
