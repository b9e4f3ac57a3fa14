// Filling a label's wording from the scene: "{n}" style fields replaced by values, so the
// words stay in the scene (and its language) while the numbers come from play.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// `format` with every `field` (e.g. "{n}") replaced by `value`; without one, value is appended.
inline std::string fillWording(std::string format, std::string_view field, std::string_view value) {
    size_t at = format.find(field);
    if (at == std::string::npos) return format.append(value);
    for (; at != std::string::npos; at = format.find(field, at + value.size())) format.replace(at, field.size(), value);
    return format;
}

}  // namespace rt
