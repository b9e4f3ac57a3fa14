// Value-changed events (sliders, toggles): a binding whose handler takes the value's type
// and is written without an "arg" receives the new value; every other binding runs as bound.
#pragma once

#include "platform/core/describe.h"

namespace rt {

struct FloatEvent : Event {};
struct BoolEvent : Event {};

void invokeWithValue(const Event& e, float value);
void invokeWithValue(const Event& e, bool value);

// Reads bindings as Event does, except that a handler taking `kind` may leave out "arg".
std::string valueEventFromValue(const Value& j, Event& e, RefResolver* r, ArgKind kind);

template <> struct Codec<FloatEvent> {
    static Value toValue(const FloatEvent& e) { return Codec<Event>::toValue(e); }
    static std::string fromValue(const Value& j, FloatEvent& e, RefResolver* r) { return valueEventFromValue(j, e, r, ArgKind::Float); }
};
template <> struct Codec<BoolEvent> {
    static Value toValue(const BoolEvent& e) { return Codec<Event>::toValue(e); }
    static std::string fromValue(const Value& j, BoolEvent& e, RefResolver* r) { return valueEventFromValue(j, e, r, ArgKind::Bool); }
};

}  // namespace rt
