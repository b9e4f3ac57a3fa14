// The default layer table; scenes may name more through Layers::setName.
#include "platform/core/layers.h"

#include <array>

namespace rt {
namespace {
// Keeps one table of layer names, filled with defaults on first use, that lookups read and setName
// changes in place.
std::array<std::string, Layers::kCount>& table() {
    static std::array<std::string, Layers::kCount> t = [] {
        std::array<std::string, Layers::kCount> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "Head";
        a[9] = "Body";
        a[10] = "Player";
        a[11] = "Enemy";
        a[12] = "Ground";
        a[13] = "Prop";
        a[14] = "Hitbox";
        a[15] = "Trigger";
        return a;
    }();
    return t;
}
}  // namespace

int Layers::index(std::string_view name) {
    auto& t = table();
    // Unnamed slots are skipped, and if two layers share a name the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (!t[size_t(i)].empty() && t[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::name(int index) {
    // Static, so the reference returned for an index out of range stays valid.
    static const std::string none;
    return index >= 0 && index < kCount ? table()[size_t(index)] : none;
}

void Layers::setName(int index, std::string name) {
    // An index outside 0 to 31 is ignored without notice.
    if (index >= 0 && index < kCount) table()[size_t(index)] = std::move(name);
}

}  // namespace rt
