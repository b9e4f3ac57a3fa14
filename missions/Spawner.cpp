// The enemy spawner.
#include "missions/Spawner.h"

#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"

namespace rt {

namespace {
// Active objects tagged "Enemy", counted without building a list (this may run every frame).
int countEnemies(const GameObject& o) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return 0;
    int n = o.CompareTag("Enemy") ? 1 : 0;
    for (const GameObject* c : o.transform().children()) n += countEnemies(*c);
    return n;
}

int countEnemies(const Scene* s) {
    int n = 0;
    if (s)
        for (const GameObject* r : s->roots()) n += countEnemies(*r);
    return n;
}
}  // namespace

// The spawner's own scene, and the active one its copies go to when that is another.
int Spawner::enemies() const {
    const Scene* own = gameObject().scene();
    const Scene* active = SceneManager::GetActiveScene();
    return countEnemies(own) + (active != own ? countEnemies(active) : 0);
}
void Spawner::Start() {
    if (auto* r = gameObject().GetComponent<MeshRenderer>()) r->setEnabled(false);
}

void Spawner::Update() {
    const GameObject* tmpl = ObjectSpawn.get();
    if (!tmpl) return;
    const double now = Time::time();
    if (now < double(timeSpawnTemp) + double(TimeSpawn)) return;  // the cheap test first
    if (float(enemies()) >= ObjectCount) return;
    // An empty range (Radiun 0) gives its lower bound: straight above the spawner.
    const int a = Random::range(-Radiun, Radiun);
    const int b = Random::range(-Radiun, Radiun);
    const Vec3 at = transform().position() + Vec3{float(a), kDropHeight, float(b)};
    GameObject* copy = GameObject::Instantiate(*tmpl, at, Quat::identity());
    if (!copy) return;
    const float s = float(Random::range(kMinScale, kMaxScale));
    copy->transform().setLocalScale({s, s, s});
    timeSpawnTemp = float(now);
    ++spawned;
}

}  // namespace rt
