// Body presets by name ("hero", "large", "child" ...), the proportions a HumanoidRig's `preset`
// field picks, read from the content folder's bodies.json (format in content/animators/FORMAT.md).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/anim/pose.h"

namespace rt {

using BodyPresets = std::map<std::string, BodySizes, std::less<>>;

// Parses a bodies.json text; false with err naming the entry and what is wrong (the whole
// file is refused then).
bool readBodyPresets(std::string_view text, BodyPresets& out, std::string& err);

// The presets of <content folder>/bodies.json, read when first asked for in that folder. A
// missing or damaged file is logged once and gives none.
const BodyPresets& bodyPresets();

}  // namespace rt
