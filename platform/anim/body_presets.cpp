// Reading the body presets: each names the parts that differ from the body it starts from.
#include "platform/anim/body_presets.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace rt {

namespace {

using Json = nlohmann::json;

// Ties a JSON key to the BodySizes member it fills, so checking keys, scaling and reading sizes
// can all loop over one table.
struct Part {
    const char* key;
    Vec3 BodySizes::*size;
};
// A part without a row here is refused as an unknown key and is left out of "scale".
constexpr std::array<Part, 9> kParts = {{{"hips", &BodySizes::hips},
                                         {"torso", &BodySizes::torso},
                                         {"head", &BodySizes::head},
                                         {"upperArm", &BodySizes::upperArm},
                                         {"lowerArm", &BodySizes::lowerArm},
                                         {"hand", &BodySizes::hand},
                                         {"upperLeg", &BodySizes::upperLeg},
                                         {"lowerLeg", &BodySizes::lowerLeg},
                                         {"foot", &BodySizes::foot}}};

// A size in metres: finite and above 0, within float range.
std::optional<float> positive(const Json& j) {
    auto f = jsonFloat(j);
    return f && *f > 0 ? f : std::nullopt;
}

// Builds the sizes in layers: what out holds on entry, replaced by the base if one is named, then
// scaled, then overwritten part by part. The order in which the keys stand in the file makes no
// difference.
bool readPreset(const Json& j, const BodyPresets& above, std::string& name, BodySizes& out, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    auto n = j.find("name");
    if (n == j.end() || !n->is_string() || n->get<std::string>().empty()) return err = "needs a \"name\"", false;
    name = n->get<std::string>();
    if (above.count(name)) return err = "'" + name + "' is named twice", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool known = k == "name" || k == "base" || k == "scale" || k == "comment";
        for (const Part& p : kParts) known = known || k == p.key;
        if (!known) return err = "'" + name + "': unknown key '" + k + "'", false;
    }
    if (auto b = j.find("base"); b != j.end()) {
        // Only presets already read can be found, so a base can be neither the preset itself nor a
        // later one, and no cycle can form. A base that is not a string takes the same error path.
        auto from = b->is_string() ? above.find(b->get<std::string>()) : above.end();
        if (from == above.end()) return err = "'" + name + "': \"base\" must name a preset above it", false;
        out = from->second;
    }
    if (auto s = j.find("scale"); s != j.end()) {
        auto f = positive(*s);
        if (!f) return err = "'" + name + "': \"scale\" must be a number above 0", false;
        // Applied before the explicit parts, which therefore stay in plain metres: with a scale of
        // 0.5 an inherited width of 0.4 becomes 0.2, but a width of 0.4 written in this preset
        // stays 0.4.
        for (const Part& p : kParts) out.*p.size = out.*p.size * *f;
    }
    for (const Part& p : kParts) {
        auto it = j.find(p.key);
        if (it == j.end()) continue;
        std::optional<float> w, l, d;
        if (it->is_array() && it->size() == 3) w = positive((*it)[0]), l = positive((*it)[1]), d = positive((*it)[2]);
        // A wrong shape leaves all three empty and a bad number leaves its own empty, so one test
        // covers both.
        if (!w || !l || !d) return err = "'" + name + "': \"" + p.key + "\" must be [width, length, depth] in metres, each above 0", false;
        out.*p.size = {*w, *l, *d};
    }
    return true;
}

bool readPresetList(const Json& doc, BodyPresets& out, std::string& err) {
    out.clear();
    auto list = doc.is_object() ? doc.find("presets") : doc.end();
    if (list == doc.end() || !list->is_array()) return err = "expected an object with a \"presets\" list", false;
    // Filled apart from out and moved over only after the last entry passes, so a failure halfway
    // leaves out empty.
    BodyPresets read;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string name, why;
        BodySizes sizes;  // a preset starts from the default body
        if (!readPreset((*list)[i], read, name, sizes, why)) return err = "presets[" + std::to_string(i) + "]: " + why, false;
        read.emplace(std::move(name), sizes);
    }
    out = std::move(read);
    return true;
}

}  // namespace

bool readBodyPresets(std::string_view text, BodyPresets& out, std::string& err) {
    out.clear();
    auto doc = parseJson(text, err, true);
    return doc && readPresetList(*doc, out, err);
}

const BodyPresets& bodyPresets() {
    static std::string readFrom;
    static BodyPresets presets;
    const std::string path = Engine::contentDir() + "/bodies.json";
    if (path == readFrom) return presets;
    // Noted before reading, so a failed file is not tried again on each call; the empty map is
    // returned until the content folder changes. A change refills the same map, so pointers to its
    // old entries do not survive it.
    readFrom = path;
    presets.clear();
    std::string err;
    auto doc = readJsonFile(path, err, true, size_t(1) << 20);
    if (!doc || !readPresetList(*doc, presets, err)) Log::error("bodies.json: " + err + "; no body presets");
    return presets;
}

}  // namespace rt
