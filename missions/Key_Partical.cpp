// The hammer pickup and the respawner.
#include "missions/Key_Partical.h"

#include "gameplay/GameManager.h"
#include "missions/hero_contact.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/mesh_renderer.h"

namespace rt {

// The step is per frame, so the speed follows the frame rate: at 60 frames per second it makes 600
// degrees per second.
void Key_Partical::Update() { transform().rotate({0, kSpinDegrees, 0}); }

void Key_Partical::OnTriggerEnter(Collider& other) {
    // The capsule is switched off below, but other parts of the hero may enter in the same step.
    if (taken || !isHeroCollider(&other)) return;
    taken = true;
    Log::info("This is trigger");
    GameManager* gm = GameManager::instance.get();
    if (gm) setActive(gm->Player_Hammer, true, "GameManager.Player_Hammer");
    else Log::warning("Key_Partical: no GameManager, no hammer to hand over");
    if (auto* capsule = gameObject().GetComponent<CapsuleCollider>()) capsule->setEnabled(false);
    if (auto* mesh = gameObject().GetComponent<MeshRenderer>()) mesh->setEnabled(false);
    if (GameObject* first = transform().child(0)) first->SetActive(false);
    // The object itself stays active, with only its capsule, mesh and first child off, because
    // this component's sequence still has to take the hammer back.
    StartSequence(keepHammer());
}

Sequence Key_Partical::keepHammer() {
    Log::info("call");
    co_await wait(kHammerSeconds);
    // The manager is looked up again because it may have gone during the wait; then there is no
    // hammer to switch off.
    if (GameManager* gm = GameManager::instance.get()) setActive(gm->Player_Hammer, false, "GameManager.Player_Hammer");
}

void Hammer_Spawn::OnDisable() {
    Scene* scene = gameObject().scene();
    if (quitting_ || !scene || scene->isUnloading()) return;
    Log::info("Thjis is die");
    const GameObject* tmpl = Prefab.get();
    if (!tmpl) {
        Log::warning("Hammer_Spawn on '" + gameObject().name + "': no Prefab to spawn");
        return;
    }
    // A template that is itself a scene object may belong to a scene that is unloading even when
    // this one is not; a template without a scene passes.
    if (tmpl->scene() && tmpl->scene()->isUnloading()) return;
    GameObject::Instantiate(*tmpl, transform().position(), transform().rotation());
}

}  // namespace rt
