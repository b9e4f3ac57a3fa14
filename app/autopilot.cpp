// The autopilot's eyes and hands: what it reads from the scene and which inputs it gives.
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "combat/Fighter.h"
#include "combat/FighterEnemy.h"
#include "combat/FightingPed.h"
#include "combat/HealthManager.h"
#include "combat/HulkTransformManager_AR.h"
#include "gameplay/CutScene.h"
#include "gameplay/GameDialogs_AR.h"
#include "gameplay/GameManager.h"
#include "gameplay/TimeController.h"
#include "missions/CheckPoint.h"
#include "missions/DestinationPicker.h"
#include "missions/ObjectiveHandler.h"
#include "missions/RescueController.h"
#include "missions/TargetPod.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace rt::app {

namespace {

// The attack buttons in the order the autopilot uses them: a punch, a kick, and so on.
constexpr const char* kAttacks[] = {"Punch1", "Kick1", "Punch2", "Kick2", "Punch3", "Kick3"};
constexpr float kAttackEvery = 0.3f;  // s between presses; presses during an attack do nothing anyway
constexpr float kFacing = 30.0f;      // degrees off the enemy the hero may be and still strike
constexpr float kInTheWay = 4.0f;     // m: on the way to a place, an enemy this close is fought first
constexpr float kReplanEvery = 1.0f;  // s between route searches while walking to a place
constexpr float kCornerReached = 0.6f;  // m: a route corner this close is passed
constexpr float kStandGround = 0.25f;   // m beyond the striking distance an enemy may drift before the hero steps after it

bool alive(const GameObject& e) {
    if (!e.activeInHierarchy()) return false;
    if (auto* f = e.GetComponent<FightingPed>()) return !f->dead;
    if (auto* h = e.GetComponent<HealthManager>()) return !h->defeatReported();
    if (auto* d = e.GetComponent<FighterEnemy>()) return !d->dying();
    return true;
}

// In the duel the blows land only from close in, where the two bodies almost touch.
float reachOf(const GameObject& hero) {
    const Fighter* f = hero.GetComponent<Fighter>();
    return f && f->enabled() ? Autopilot::kDuelReach : Autopilot::kReach;
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool shown(const ObjectRef<GameObject>& r) {
    GameObject* o = r.get();
    return o && o->activeInHierarchy();
}

// A tap on a button under a panel, found by name, at the middle of where it is drawn.
bool tapChild(GameObject* panel, std::initializer_list<const char*> names) {
    if (!panel) return false;
    std::vector<GameObject*> stack{panel};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const char* n : names)
            if (o->name == n && o->activeInHierarchy()) {
                UiRect r;
                if (Canvas::rectOf(*o, r)) return Canvas::click(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
            }
        for (GameObject* c : o->transform().children()) stack.push_back(c);
    }
    return false;
}

}  // namespace

void Autopilot::attach() {
    known_.clear();
    events_.clear();
    target_.reset();
    goal_.reset();
    route_.clear();
    routeCorner_ = 0;
    replan_ = 0;
    result_.clear();
    start_ = Time::time();
    lastHp_ = -1;
    defeated_ = 0;
    cooldown_ = 0;
    nextAttack_ = 0;
    strikeAt_ = -1;
    reaction_ = 0;
    closing_ = true;
    duelSeen_ = false;
    bestDistance_ = 1e9f;
    stuckTime_ = sidestep_ = 0;
    releaseButtons();
    idle();
    if (!attached_) Log::info(skill_ == Skill::Novice ? "autopilot: on (novice)" : skill_ == Skill::Idle ? "autopilot: on (idle)" : "autopilot: on");
    attached_ = true;
}

void Autopilot::event(const std::string& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.1f", Time::time() - start_);
    std::string l = std::string("autopilot: t=") + stamp + "s " + line;
    events_.push_back(l);
    if (out_) {
        std::fprintf(out_, "%s\n", l.c_str());
        std::fflush(out_);
    }
}

void Autopilot::releaseButtons() {
    if (held_) Input::injectButton(held_, false);
    held_ = nullptr;
}

void Autopilot::idle() {
    Input::injectAxis("Horizontal", 0);
    Input::injectAxis("Vertical", 0);
}

bool Autopilot::checkResult() {
    GameDialogs_AR* d = GameDialogs_AR::instance.get();
    if (!d) return false;
    std::string r;
    if (shown(d->successPanel)) r = "won";
    else if (shown(d->failedPanel)) r = TimeController::isTimeOver ? "time up" : "lost";
    if (r.empty()) {
        // The rate prompt after a win, and the periodic advertisement: tapped away as a player would.
        if (shown(d->ratePanel)) tapChild(d->ratePanel.get(), {"Later", "No"});
        if (GameManager* gm = GameManager::instance.get()) {
            if (shown(gm->timerPanel)) tapChild(gm->timerPanel.get(), {"Continue", "OK"});
            if (shown(gm->PlayButton)) tapChild(gm->PlayButton.get(), {"PlayButton"});
        }
        return false;
    }
    result_ = r;
    resultTime_ = Time::time() - start_;
    char buf[96];
    std::snprintf(buf, sizeof buf, "result: %s, %d defeated, hero health %d/%d", r.c_str(), defeated_, heroHp_, heroMax_);
    event(buf);
    return true;
}

// In the duel the hero's health is the life bar the duel fighters strike at, not its hit points.
bool Autopilot::trackDuelBar(GameObject& hero) {
    const Fighter* duel = hero.GetComponent<Fighter>();
    if (!duel || !duel->enabled()) return false;
    for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy"))
        if (auto* f = e->GetComponent<FighterEnemy>())
            if (GameObject* bar = f->playerHealth.get())
                if (auto* img = bar->GetComponent<Image>()) {
                    heroHp_ = int(std::lround(std::max(0.0f, img->fillAmount()) * 100));
                    heroMax_ = 100;
                    return true;
                }
    return false;
}

void Autopilot::track(GameObject& hero) {
    if (trackDuelBar(hero) || duelSeen_) {  // once a duel, the bar's last value stands after it
        duelSeen_ = true;
        if (lastHp_ >= 0 && heroHp_ < lastHp_) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "hero hit: life bar %.2f", heroHp_ / 100.0);
            event(buf);
        }
        lastHp_ = heroHp_;
    } else if (auto* h = hero.GetComponent<HealthManager>()) {
        heroHp_ = std::max(0, h->hp);  // a last blow may take it below 0
        heroMax_ = h->HP;
        if (lastHp_ >= 0 && heroHp_ < lastHp_) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "hero hit: -%d, health %d/%d", lastHp_ - heroHp_, heroHp_, heroMax_);
            event(buf);
        }
        lastHp_ = heroHp_;
    }
    for (GameObject* e : GameObject::FindGameObjectsWithTag("Enemy")) {
        bool seen = false;
        for (const Known& k : known_) seen |= k.enemy.get() == e;
        if (!seen && alive(*e)) known_.push_back({e, true});
    }
    for (Known& k : known_) {
        if (!k.alive) continue;
        GameObject* e = k.enemy.get();
        if (e && alive(*e)) continue;
        k.alive = false;
        ++defeated_;
        int left = 0;
        for (const Known& o : known_) left += o.alive;
        event("enemy defeated: " + (e ? e->name : std::string("(gone)")) + ", " + std::to_string(left) + " left");
    }
}

GameObject* Autopilot::chooseTarget(GameObject& hero) {
    const Vec3 p = hero.transform().position();
    GameObject* best = nullptr;
    float bestD = 1e9f;
    for (const Known& k : known_) {
        GameObject* e = k.enemy.get();
        if (!k.alive || !e) continue;
        float d = flatDistance(p, e->transform().position());
        if (e == target_.get()) d -= 1.5f;  // keep on the one being fought unless another is clearly nearer
        if (d < bestD) bestD = d, best = e;
    }
    if (best != target_.get()) {
        target_ = best;
        bestDistance_ = 1e9f;
        stuckTime_ = 0;
    }
    return best;
}

void Autopilot::axesTowards(GameObject& hero, float wx, float wz, float push) {
    // The stick moves the hero relative to the camera's yaw: turn the world direction into it.
    Vec3 fwd = Vec3::forward();
    GameObject* cam = nullptr;
    if (auto* c = hero.GetComponent<ThirdPersonController>()) cam = c->playerCamera.get();
    if (!cam) cam = GameObject::FindWithTag("MainCamera");
    if (cam) {
        Vec3 f = cam->transform().forward();
        f.y = 0;
        if (f.lengthSq() > 1e-6f) fwd = f.normalized();
    }
    const Vec3 right = cross(Vec3::up(), fwd);
    const float l = std::hypot(wx, wz);
    if (l < 1e-6f) return idle();
    const Vec3 d{wx / l, 0, wz / l};
    Input::injectAxis("Horizontal", dot(d, right) * push);
    Input::injectAxis("Vertical", dot(d, fwd) * push);
}

bool Autopilot::heroReady(GameObject& hero) const {
    auto* c = hero.GetComponent<ThirdPersonController>();
    Animator* a = c ? c->animator() : hero.GetComponent<Animator>();
    if (!a) return true;
    if (a->IsInTransition(0)) return false;
    AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    return s.IsName("Idle") || s.IsName("Idle 0") || s.IsName("Idle 1");
}

// Where the hero stops to strike: just in reach for the expert; for the novice a distance drawn
// after each press, too far about as often as not.
float Autopilot::strikeDistance(GameObject& hero) {
    if (skill_ == Skill::Expert) return reachOf(hero);
    if (strikeAt_ < 0) strikeAt_ = Random::range(kNoviceNear, kNoviceFar) * (reachOf(hero) / kReach);
    return strikeAt_;
}

void Autopilot::steer(GameObject& hero, GameObject& target, float dt) {
    const Vec3 p = hero.transform().position();
    const Vec3 t = target.transform().position();
    float wx = t.x - p.x, wz = t.z - p.z;
    const float d = std::hypot(wx, wz);
    // Once in reach the hero stands its ground until the enemy is clearly out of it: stepping in
    // for every few centimetres keeps it walking, and from a walk no blow starts.
    if (d > strikeDistance(hero) + (closing_ ? 0.0f : kStandGround)) {
        closing_ = true;
        reaction_ = 0;
        // Running in; when the way stays blocked (a car, a corner) for a while, sidestep.
        if (d < bestDistance_ - 0.3f) {
            bestDistance_ = d;
            stuckTime_ = 0;
        } else if ((stuckTime_ += dt) > 1.2f) {
            sidestep_ = 0.9f;
            sidestepSign_ = -sidestepSign_;
            stuckTime_ = 0;
            bestDistance_ = d;
        }
        if (sidestep_ > 0) {
            sidestep_ -= dt;
            const float c = std::cos(1.2f * sidestepSign_), s = std::sin(1.2f * sidestepSign_);
            const float rx = wx * c - wz * s, rz = wx * s + wz * c;
            wx = rx;
            wz = rz;
        }
        axesTowards(hero, wx, wz, d < 2.0f ? 0.7f : 1.0f);
        return;
    }
    closing_ = false;
    // Close enough: face the enemy with a light touch of the stick, then strike.
    const Vec3 f = hero.transform().forward();
    const float off = std::fabs(std::atan2(f.x * wz - f.z * wx, f.x * wx + f.z * wz)) * kRad2Deg;
    if (off > 12) axesTowards(hero, wx, wz, 0.12f);
    else idle();
    const bool novice = skill_ == Skill::Novice;
    if (novice && (reaction_ += dt) < kNoviceReaction) return;  // slow to see the chance
    if (off <= kFacing && cooldown_ <= 0 && heroReady(hero)) {
        held_ = kAttacks[nextAttack_];
        nextAttack_ = (nextAttack_ + 1) % int(std::size(kAttacks));
        Input::injectButton(held_, true);
        cooldown_ = novice ? kNoviceEvery : kAttackEvery;
        strikeAt_ = -1;
    }
}

// A full transform bar shows the Titan button; a player takes the large form then, in which
// every blow knocks a man down.
bool Autopilot::takeLargeForm(GameObject& hero) {
    // Not while a cut-scene holds the hero: the form's time would run out unseen.
    if (skill_ == Skill::Novice || HulkTransformManager_AR::isHulk || CutScene::playing()) return false;
    if (const Fighter* duel = hero.GetComponent<Fighter>(); duel && duel->enabled()) return false;  // the duel is fought as it is
    auto* hulk = hero.GetComponent<HulkTransformManager_AR>();
    GameObject* button = hulk ? hulk->transformbtn.get() : nullptr;
    if (!button || !button->activeInHierarchy()) return false;
    held_ = "Transform";
    Input::injectButton(held_, true);
    event("large form");
    return true;
}

// A place the mission asks for now: the current objective's checkpoint or destination when
// it is reached rather than fought; else, once no enemy is left standing, the guide arrow's
// target when it is a destination or checkpoint switched on (a rescue's way to safety).
GameObject* Autopilot::chooseGoal() {
    auto place = [](GameObject* g) {
        return g && g->activeInHierarchy() && (g->GetComponent<CheckPoint>() || g->GetComponent<DestinationPicker>());
    };
    GameObject* pointed = nullptr;
    if (GameObject* mission = GameObject::FindWithTag("GameController"))
        if (auto* rescue = mission->GetComponent<RescueController>())
            if (GameObject* arrow = rescue->Arrow.get())
                if (auto* pod = arrow->GetComponent<TargetPod>()) pointed = pod->arrowTarget.get();
    ObjectiveHandler* h = ObjectiveHandler::instance.get();
    if (const Objective* o = h ? h->current() : nullptr) {
        if (o->type == ObjectiveTypes::Kill) return nullptr;
        for (const AssociatedObject& a : o->AsociatedObjects)
            if (place(a.AObject.get())) return place(pointed) ? pointed : a.AObject.get();
    }
    for (const Known& k : known_)
        if (k.alive) return nullptr;
    return place(pointed) ? pointed : nullptr;
}

// Along the navigation mesh (round the buildings), straight on where there is no mesh.
void Autopilot::walkTo(GameObject& hero, Vec3 goal, float dt) {
    const Vec3 p = hero.transform().position();
    if ((replan_ -= dt) <= 0 || routeCorner_ >= route_.size()) {
        replan_ = kReplanEvery;
        NavMeshPath path;
        route_.clear();
        routeCorner_ = 0;
        if (NavMesh::CalculatePath(p, goal, path)) route_ = path.corners;
        route_.push_back(goal);
    }
    while (routeCorner_ + 1 < route_.size() && flatDistance(p, route_[routeCorner_]) < kCornerReached) ++routeCorner_;
    const Vec3 c = route_[routeCorner_];
    axesTowards(hero, c.x - p.x, c.z - p.z, 1.0f);
}

void Autopilot::beforeFrame() {
    // A new scene (a restart, the next mission) is a new game to play.
    if (Scene* now = SceneManager::GetActiveScene(); !attached_ || now != scene_) {
        attach();
        scene_ = now;
    }
    releaseButtons();
    if (finished()) return idle();
    // The health first, so a result line reports the blow that ended the fight.
    GameObject* hero = GameObject::FindWithTag("Player");
    if (hero) track(*hero);
    if (checkResult()) return idle();
    const float dt = Time::deltaTime();
    cooldown_ -= dt;
    if (!hero) return idle();
    if (skill_ == Skill::Idle) return idle();
    GameObject* target = chooseTarget(*hero);
    GameObject* goal = chooseGoal();
    if (goal != goal_.get()) {
        goal_ = goal;
        route_.clear();
        if (goal) event("goal: " + goal->name);
    }
    const bool inTheWay = target && flatDistance(hero->transform().position(), target->transform().position()) < kInTheWay;
    if (goal && !inTheWay) return walkTo(*hero, goal->transform().position(), dt);
    if (!target) return idle();
    if (takeLargeForm(*hero)) return;
    steer(*hero, *target, dt);
}

}  // namespace rt::app
