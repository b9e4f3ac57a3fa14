// Zones that drive the objective tracker: a checkpoint completes the current objective the
// first time the hero reaches it; a prompt zone shows its text each time the hero bumps it.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace rt {

// Counts once: reports Progressed and switches its own object off.
class CheckPoint final : public Component {
public:
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;

private:
    void reached();
};

// A solid zone (contacts, not trigger entries) that prompts again on every new contact.
class Textshower final : public Component {
public:
    std::string Text;  // the prompt

    void OnCollisionEnter(const Collision& c) override;

    static void describe(Describe<Textshower>& d) { d.field<&Textshower::Text>("Text"); }
};

}  // namespace rt
