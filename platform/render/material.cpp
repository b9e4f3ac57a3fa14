// Material definitions from content files and the material and texture loaders.
#include "platform/render/material.h"

#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/value_json.h"
#include "platform/media/image_codec.h"

namespace rt {

namespace {

// Asset names become paths: letters, digits, "_-. /" and no "..", nothing absolute.
bool safeAssetName(const std::string& n) {
    // The ".." test matches anywhere in the name, so "a..b" is refused as well as "../a"; a single
    // dot passes, which lets names carry an extension.
    if (n.empty() || n.size() > 200 || n[0] == '/' || n.find("..") != std::string::npos) return false;
    // The cast to uint8_t matters: std::isalnum is undefined for negative values, which bytes
    // above 127 become where char is signed.
    for (char c : n)
        if (!(std::isalnum(uint8_t(c)) || c == '_' || c == '-' || c == '.' || c == '/' || c == ' ')) return false;
    return true;
}

// A missing key counts as success and leaves out untouched, which is how the defaults in Material
// survive a partial file. Errors gain the key as a prefix.
template <class T> std::string readField(const Value& j, const char* key, T& out) {
    const Value* v = j.find(key);
    if (!v) return {};
    std::string e = Codec<T>::fromValue(*v, out, nullptr);
    return e.empty() ? e : std::string(key) + ": " + e;
}

}  // namespace

// The first failing field stops the reading, but fields read before it stay changed, so callers
// should drop the material on error, as loadMaterial does.
std::string Material::fromValue(const Value& j) {
    if (!j.isObject()) return "a material is a JSON object";
    std::string e;
    if (e.empty()) e = readField(j, "shader", shader);
    if (e.empty()) e = readField(j, "color", color);
    if (e.empty()) e = readField(j, "mainTexture", mainTexture);
    if (e.empty()) e = readField(j, "textureOffset", textureOffset);
    if (e.empty()) e = readField(j, "textureScale", textureScale);
    if (e.empty()) e = readField(j, "emission", emission);
    if (e.empty()) e = readField(j, "smoothness", smoothness);
    return e;
}

// The shader is written by indexing the names array with the enum value, so both must keep the
// same order. The material's name is not written.
Value Material::toValue() const {
    return Value::object({{"shader", EnumNames<ShaderKind>::names[size_t(shader)]},
            {"color", Codec<Color>::toValue(color)},
            {"mainTexture", Codec<AssetRef<Texture>>::toValue(mainTexture)},
            {"textureOffset", Codec<Vec2>::toValue(textureOffset)},
            {"textureScale", Codec<Vec2>::toValue(textureScale)},
            {"emission", Codec<Color>::toValue(emission)},
            {"smoothness", smoothness}});
}

std::shared_ptr<Material> loadMaterial(const std::string& name, std::string& err) {
    auto m = std::make_shared<Material>();
    m->name = name;
    // Answered before any file lookup, so a default.json in the materials folder is not read.
    if (name == "default") return m;
    // "#rrggbb", "lit:#rrggbb", "unlit:#...", "sprite:#...", "transparent:#..."
    std::string colour = name;
    size_t colon = name.find(':');
    // For "unlit:#ff8800" the colon is at 5 and '#' at 6, giving kind "unlit" and colour
    // "#ff8800". Without '#' after the first colon the name falls through to safeAssetName, which
    // refuses colons.
    if (colon != std::string::npos && colon + 1 < name.size() && name[colon + 1] == '#') {
        Value kind = name.substr(0, colon);
        std::string e = Codec<ShaderKind>::fromValue(kind, m->shader, nullptr);
        if (!e.empty()) {
            err = "material '" + name + "': " + e;
            return nullptr;
        }
        colour = name.substr(colon + 1);
    }
    if (!colour.empty() && colour[0] == '#') {
        std::string e = Codec<Color>::fromValue(Value(colour), m->color, nullptr);
        if (!e.empty()) {
            err = "material '" + name + "': " + e;
            return nullptr;
        }
        // An alpha of 80 hex is 128/255, about 0.5, so a lit colour turns transparent, even with
        // an explicit "lit:" prefix; unlit and sprite keep their shader.
        if (m->color.a < 0.999f && m->shader == ShaderKind::Lit) m->shader = ShaderKind::Transparent;
        return m;
    }
    if (!safeAssetName(name)) {
        err = "material name '" + name + "' is not a valid asset name";
        return nullptr;
    }
    std::string path = Engine::contentDir() + "/materials/" + name + ".json";
    // Probed first so that a missing file gets its own message, apart from errors in reading it.
    if (!std::ifstream(path)) {
        err = "no material '" + name + "' (" + path + ")";
        return nullptr;
    }
    auto j = readJsonFile(path, err);
    if (!j) return nullptr;
    std::string e = m->fromValue(valueOf(*j));
    if (!e.empty()) {
        err = path + ": " + e;
        return nullptr;
    }
    return m;
}

std::shared_ptr<Texture> loadTexture(const std::string& name, std::string& err) {
    if (!safeAssetName(name)) {
        err = "texture name '" + name + "' is not a valid asset name";
        return nullptr;
    }
    std::string base = Engine::contentDir() + "/textures/" + name;
    auto t = std::make_shared<Texture>();
    t->name = name;
    std::string firstErr;
    for (const char* ext : {"", ".png", ".jpg", ".jpeg"}) {
        std::string path = base + ext;
        std::ifstream probe(path, std::ios::binary);
        // The bare path counts only if the name has a dot: "bricks" starts at "bricks.png", while
        // "bricks.png" is tried as it stands first.
        if (!probe || (ext[0] == 0 && name.find('.') == std::string::npos)) continue;
        std::string e;
        if (loadImageFile(path, *t, e)) {
            t->file = path;
            return t;
        }
        // A file that fails to load doesn't end the search; its error is kept and reported only if
        // no later extension loads.
        if (firstErr.empty()) firstErr = e;
    }
    err = firstErr.empty() ? "no texture '" + name + "' under " + Engine::contentDir() + "/textures" : firstErr;
    return nullptr;
}

}  // namespace rt
