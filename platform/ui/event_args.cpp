/*
 * Hands a changed widget value to an event's bindings, and reads such bindings from their stored
 * form. When read, a binding whose handler takes the value's type may omit its argument and is
 * then kept with an empty one. That empty argument is the mark invokeDynamic looks for to pass the
 * live value; other bindings run through the ordinary Event path.
 */
#include "platform/ui/event_args.h"

#include <variant>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace rt {

template <class V>
static void invokeDynamic(const Event& e, V value, ArgKind kind) {
    for (const Binding& b : e.bindings) {
        bool dynamic = b.type && b.handler && b.handler->arg == kind && std::holds_alternative<std::monostate>(b.arg);
        if (!dynamic) {
            Event one;  // rare (fixed-argument bindings on a value event): a copy is fine
            one.bindings.push_back(b);
            one.invoke();
            continue;
        }
        GameObject* o = b.object.get();
        Component* c = o ? o->GetComponent(*b.type) : nullptr;
        if (!c) {
            Log::warning("value event: target of " + b.describe() + " is gone");
            continue;
        }
        b.handler->call(*c, HandlerArg(value));
    }
}

std::string valueEventFromValue(const Value& j, Event& e, RefResolver* r, ArgKind kind) {
    if (!j.isArray()) return Codec<Event>::fromValue(j, e, r);
    // Give value-taking bindings a placeholder argument for the core reader, then clear it.
    Value filled = j;
    std::vector<size_t> dynamic;
    for (size_t i = 0; i < filled.size(); ++i) {
        const Value& b = j[i];
        if (!b.isObject() || b.contains("arg") || !b["component"].isString() || !b["method"].isString())
            continue;
        const TypeInfo* t = Registry::find(b["component"].asString());
        const HandlerInfo* h = t ? t->handler(b["method"].asString()) : nullptr;
        if (!h || h->arg != kind) continue;
        filled[i]["arg"] = kind == ArgKind::Float ? Value(0.0) : Value(false);
        dynamic.push_back(i);
    }
    // Read into a separate event, so a failed read returns its error with the caller's bindings
    // unchanged.
    Event out;
    std::string err = Codec<Event>::fromValue(filled, out, r);
    if (!err.empty()) return err;
    // The indices were taken from the array, so this counts on the reader making one binding per
    // element, in order.
    for (size_t i : dynamic) out.bindings[i].arg = std::monostate{};
    e.bindings = std::move(out.bindings);
    return {};
}

void invokeWithValue(const Event& e, float value) { invokeDynamic(e, value, ArgKind::Float); }
void invokeWithValue(const Event& e, bool value) { invokeDynamic(e, value, ArgKind::Bool); }

}  // namespace rt
