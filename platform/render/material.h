// Materials: how a surface is painted (shader, colour, main texture window, emission).
// Shared by name from content/materials/<name>.json; a renderer's material(i) makes its own copy.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/assets.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/texture.h"

namespace rt {

// lit: lights, ambient and fog. unlit: flat colour and texture with fog. sprite: unlit,
// alpha-blended, both faces. transparent: lit and alpha-blended, drawn back to front.
enum class ShaderKind { Lit, Unlit, Sprite, Transparent };
template <> struct EnumNames<ShaderKind> {
    static constexpr std::array<const char*, 4> names{"lit", "unlit", "sprite", "transparent"};
};

struct Material {
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};
    AssetRef<Texture> mainTexture;   // empty: the colour alone
    Vec2 textureOffset{0, 0};        // of the main texture ("_MainTex"), in uv units
    Vec2 textureScale{1, 1};
    Color emission{0, 0, 0, 1};      // added after lighting, unaffected by fog's dimming
    float smoothness = 0.25f;        // 0 matte .. 1 glossy highlight

    bool blended() const { return shader == ShaderKind::Sprite || shader == ShaderKind::Transparent || color.a < 0.999f; }

    // Reads {"shader": "lit", "color": "#rrggbb", "mainTexture": "bricks", "textureOffset": [0, 0],
    // "textureScale": [1, 1], "emission": [r, g, b], "smoothness": 0.25}; every key optional.
    // Returns "" or what was wrong.
    std::string fromValue(const Value& j);
    Value toValue() const;
};

// The loader behind AssetRef<Material>: content/materials/<name>.json; "default" (white lit)
// always exists; a name that is a colour ("#ff8800", "unlit:#ff8800", "transparent:#ff000080")
// makes that material without a file.
std::shared_ptr<Material> loadMaterial(const std::string& name, std::string& err);
// The loader behind AssetRef<Texture>: content/textures/<name> with .png or .jpg (or the name's
// own extension), bounded like every untrusted picture.
std::shared_ptr<Texture> loadTexture(const std::string& name, std::string& err);

}  // namespace rt
