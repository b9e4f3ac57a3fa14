// Flight stamina: the bar's drain and refill and the forced end of flight.
#include "combat/Stamina_Controls.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/FlyBehaviour.h"
#include "platform/kits/ThirdPersonController.h"

namespace rt {

// Moves the stamina bar by one small step a frame, up or down by a shared flag that outside code
// flips through set_stamina_order. When a drain reaches the empty mark, the forced end shows the
// message, toggles flight off, turns the flag back to refilling and schedules the message's
// removal. Without a bar the frame update does nothing, so flight is never cut short here.
void Stamina_Controls::Start() {
    if (Image* bar = player_stamina.get()) bar->setFillAmount(1);
    else Log::warning("Stamina_Controls on '" + gameObject().path() + "': no stamina bar; flight costs nothing");
    change_staminarate = true;
    anim = gameObject().GetComponent<Animator>();
}

void Stamina_Controls::Update() {
    Image* bar = player_stamina.get();
    if (!bar) return;
    const float f = bar->fillAmount();
    if (f < 0 || f > 1) return;
    const float frames = Time::timeScale();  // a frame of game time
    // At time scale 0 the frame ends here, so the empty check is skipped as well as the step.
    if (frames <= 0) return;
    if (change_staminarate) {
        // The step follows the time scale: at 0.5 a frame adds 0.015.
        bar->setFillAmount(f + kRefillPerFrame * frames);
    } else {
        bar->setFillAmount(f - kDrainPerFrame * frames);
        if (bar->fillAmount() <= kEmptyAt) endstaminadecreasing_effects();
    }
}

void Stamina_Controls::endstaminadecreasing_effects() {
    setActive(staminatext, true, "staminatext");
    // A second toggle request: it ends the flight the button started (and lifts again).
    if (FlyBehaviour* f = flight()) f->flybtndown();
    // Refilling from the next frame keeps Update from ending the flight again while the fill is
    // still near 0.1.
    change_staminarate = true;
    Invoke("off_staminatext", kMessageSeconds);
}

void Stamina_Controls::off_staminatext() { setActive(staminatext, false, "staminatext"); }

void Stamina_Controls::falseflyanim() {
    if (Animator* a = anim.get()) a->SetBool("flymode", false);
}

// Looks on this object first, then on the one tagged Player; callers must handle null.
FlyBehaviour* Stamina_Controls::flight() const {
    FlyBehaviour* f = gameObject().GetComponent<FlyBehaviour>();
    if (!f)
        if (GameObject* hero = GameObject::FindWithTag("Player")) f = hero->GetComponent<FlyBehaviour>();
    if (!f) Log::warning("Stamina_Controls: the hero has no FlyBehaviour; flight is not ended");
    return f;
}

}  // namespace rt
