// What a download address names: an http(s) URL, or a file in the read-only assets folder.
// Nothing else is fetched: other schemes and names leaving the folder are refused.
#pragma once

#include <string>
#include <string_view>

namespace rt {

struct DownloadAddress {
    enum class Kind { Refused, Web, AssetFile };
    Kind kind = Kind::Refused;
    std::string target;  // the URL, or the checked path inside the assets folder
    std::string error;   // why it was refused
};

// "http://..." and "https://..." (any case) go to the network. "file://" + assets folder + "/"
// + name and plain relative names are files in `assetsDir`, joined through Files::safeJoin.
DownloadAddress parseDownloadAddress(std::string_view address, const std::string& assetsDir);

}  // namespace rt
