/*
 * Reads value-changed events from JSON and raises them with the new value. The reader leaves a
 * value-taking binding's argument empty (monostate) when the JSON gives none, and the invoker
 * takes that empty argument as the sign to pass the value. Other bindings run through
 * Event::invoke.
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
            // Wrapping one binding at a time keeps the list order across both sorts.
            Event one;  // rare (fixed-argument bindings on a value event): a copy is fine
            one.bindings.push_back(b);
            one.invoke();
            continue;
        }
        GameObject* o = b.object.get();
        Component* c = o ? o->GetComponent(*b.type) : nullptr;
        if (!c) {
            // A lost target skips only its own binding; the rest still run.
            Log::warning("value event: target of " + b.describe() + " is gone");
            continue;
        }
        b.handler->call(*c, HandlerArg(value));
    }
}

std::string valueEventFromJson(const Json& j, Event& e, RefResolver* r, ArgKind kind) {
    if (!j.is_array()) return Codec<Event>::fromJson(j, e, r);
    // Give value-taking bindings a placeholder argument for the core reader, then clear it.
    Json filled = j;
    // These indices are used again on out.bindings, which relies on the core reader keeping one
    // binding per entry, in order.
    std::vector<size_t> dynamic;
    for (size_t i = 0; i < filled.size(); ++i) {
        Json& b = filled[i];
        if (!b.is_object() || b.contains("arg") || !b.value("component", Json()).is_string() || !b.value("method", Json()).is_string())
            continue;
        const TypeInfo* t = Registry::find(b["component"].get<std::string>());
        const HandlerInfo* h = t ? t->handler(b["method"].get<std::string>()) : nullptr;
        if (!h || h->arg != kind) continue;
        b["arg"] = kind == ArgKind::Float ? Json(0.0) : Json(false);
        dynamic.push_back(i);
    }
    Event out;
    std::string err = Codec<Event>::fromJson(filled, out, r);
    // Reading into a local leaves e as it was when an array fails to parse.
    if (!err.empty()) return err;
    for (size_t i : dynamic) out.bindings[i].arg = std::monostate{};
    e.bindings = std::move(out.bindings);
    return {};
}

void invokeWithValue(const Event& e, float value) { invokeDynamic(e, value, ArgKind::Float); }
void invokeWithValue(const Event& e, bool value) { invokeDynamic(e, value, ArgKind::Bool); }

}  // namespace rt
