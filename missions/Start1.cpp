// The environment placer.
#include "missions/Start1.h"

#include "platform/core/log.h"

namespace rt {

void Start1::Awake() {
    const GameObject* tmpl = Envirement.get();
    // An unset template is logged and skipped, so the object itself still comes up, just without
    // its dressing.
    if (!tmpl) {
        Log::warning("Start1 on '" + gameObject().name + "': no Envirement to place");
        return;
    }
    GameObject::Instantiate(*tmpl, transform().position(), transform().rotation());
}

}  // namespace rt
