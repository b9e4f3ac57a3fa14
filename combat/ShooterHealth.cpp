/*
 * Collisions, triggers and direct calls such as a blast's all end in EnemyHealth, which keeps the
 * hit points in the bar image's fill and has no separate counter. The outcome goes to the
 * EnemyShoot or ShooterControler on the same object, as a hit reaction or a death. A killing hit
 * also removes this component, and that ends further damage.
 */
#include "combat/ShooterHealth.h"

#include "combat/EnemyShoot.h"
#include "combat/HealthManager.h"
#include "combat/HulkTransformManager_AR.h"
#include "combat/ShooterControler.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/ui/Image.h"

namespace rt {

Image* ShooterHealth::image() const {
    GameObject* bar = HealthBar.get();
    return bar ? bar->GetComponent<Image>() : nullptr;
}

void ShooterHealth::OnCollisionEnter(const Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag("Hit")) EnemyHealth();
}

void ShooterHealth::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Hit")) EnemyHealth();
}

void ShooterHealth::EnemyHealth() {
    if (destroyRequested()) return;  // the killing hit removed this health; later touches count for nothing
    GameObject* hero = Target.get();
    if (!hero) {
        Log::warning("ShooterHealth on '" + gameObject().name + "': no Target; hit ignored");
        return;
    }
    // Being exactly 15 m away already counts as out of reach.
    if (rt::distance(transform().position(), hero->transform().position()) >= kReach) return;

    GameObject& me = gameObject();
    if (AudioSource* src = me.GetComponent<AudioSource>()) src->Play();
    Image* img = image();
    if (!img) Log::warning("ShooterHealth on '" + me.name + "': HealthBar carries no image");
    // Emptying the bar first makes the normal step below end at or under zero, so this hit takes
    // the death branch.
    if (img && HulkTransformManager_AR::isHulk && me.GetComponent<ShooterControler>()) img->setFillAmount(0);
    Invoke("offhealth", kBarSeconds);
    // The bar shows while a hit is fresh; offhealth hides it again.
    if (GameObject* bar = HealthBar.get())
        if (GameObject* holder = bar->transform().parent()) holder->SetActive(true);

    // Without an image this stays 0, so the branches below also test img; otherwise a missing bar
    // would read as a death.
    float fill = 0;
    if (img) {
        img->setFillAmount(img->fillAmount() - kStep);
        // Read back after the step: a full bar goes to 0.8, and one at 0.1 counts as empty whether
        // the image stores 0 or a negative fill.
        fill = img->fillAmount();
    }
    EnemyShoot* standing = me.GetComponent<EnemyShoot>();
    ShooterControler* chasing = me.GetComponent<ShooterControler>();
    if (img && fill <= 0) {
        if (standing) standing->Die();
        else if (chasing) chasing->Die();
        // Removes only this component; the shooter object stays so that its death can play out.
        GameObject::Destroy(this);
    } else if (img) {
        if (standing) standing->onHit();
        else if (chasing) chasing->onHit();
    }
    playRandomAtMainCamera(clips, me);
}

void ShooterHealth::offhealth() {
    if (AudioSource* src = gameObject().GetComponent<AudioSource>()) src->Stop();
    if (GameObject* bar = HealthBar.get())
        if (GameObject* holder = bar->transform().parent()) holder->SetActive(false);
}

}  // namespace rt
