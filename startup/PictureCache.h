// Downloaded pictures kept in the cache folder under a checked package name, fetched
// only as pictures that decode (a body that does not decode is never written).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Component;
class Download;

struct PictureCache {
    // cache folder + "/" + package + suffix; none, with a log line, for a refused name.
    static std::optional<std::string> file(std::string_view package, std::string_view suffix);
    // Starts a picture request for url (http(s) or a file of the assets folder), tied to c.
    static std::shared_ptr<Download> fetch(const std::string& url, Component& c);
    // Writes the request's body (it decoded) to the cache file; false with a log line.
    static bool keep(const Download& d, const std::string& path);
};

}  // namespace rt
