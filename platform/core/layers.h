// Layer names by index (0..31), as scenes and the physics collision matrix name them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class Layers {
public:
    static constexpr int kCount = 32;
    static int index(std::string_view name);  // -1 when unknown
    static const std::string& name(int index);  // "" when unnamed
    static void setName(int index, std::string name);
    static uint32_t mask(std::string_view name) { int i = index(name); return i < 0 ? 0u : 1u << i; }
};

}  // namespace rt
