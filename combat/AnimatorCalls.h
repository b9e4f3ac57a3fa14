// The animator parameters combat sets on a character: the triggers "Bodyhit" and "Dead"
// and the integer "type" that picks the death animation. The animation service wires
// these hooks to a character's animator; until it does, the calls change nothing, and
// tests hook in to see them.
#pragma once

#include <string_view>

namespace rt {

class GameObject;

struct AnimatorCalls {
    using TriggerFn = void (*)(GameObject& character, std::string_view trigger);
    using IntegerFn = void (*)(GameObject& character, std::string_view name, int value);
    static inline TriggerFn onTrigger = nullptr;
    static inline IntegerFn onInteger = nullptr;

    static void setTrigger(GameObject& character, std::string_view trigger) {
        if (onTrigger) onTrigger(character, trigger);
    }
    static void setInteger(GameObject& character, std::string_view name, int value) {
        if (onInteger) onInteger(character, name, value);
    }
};

}  // namespace rt
