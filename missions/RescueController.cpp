// The rescue controller's spray, destination steps, countdown and the scene operations its
// cut-scenes are built from.
#include "missions/RescueController.h"

#include <cmath>
#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "missions/Firechecker.h"
#include "missions/ObjectiveHandler.h"
#include "missions/TargetPod.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/kits/CharacterMotor.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/MoveBehaviour.h"
#include "platform/kits/ThirdPersonController.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace rt {

namespace {

// Logs the miss itself, so callers only test the pointer and drop their step. forWhat completes
// the sentence, as in "no GameManager runs; the success skipped".
GameManager* manager(const char* forWhat) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) Log::warning(std::string("RescueController: no GameManager runs; ") + forWhat + " skipped");
    return gm;
}

// The object's own Animator wins; its children are searched only when it has none.
Animator* animatorOf(GameObject& o) {
    if (Animator* a = o.GetComponent<Animator>()) return a;
    return o.GetComponentInChildren<Animator>(true);
}

}  // namespace

// An arena yields -1, which matches no mission branch below: no rescue countdown is armed and no
// destination step is taken.
int RescueController::rescueMission() {
    return GlobalScripts::arenaFought() ? -1 : GlobalScripts::CurrLevelIndex;
}

// Leaves the countdown unarmed, so Update returns at once until intial_timesetting or
// starton_failtime sets timecheck. isfire starts true so that the first spray is accepted.
void RescueController::Start() {
    destinpickercount = 0;
    setActive(SmoothCamera, false, "SmoothCamera");
    StartSequence("showscene");
    totalfirecount = 0;
    time = 0;
    isfire = true;
    timecheck = false;
}

// ---- countdown ---------------------------------------------------------------

void RescueController::Update() {
    if (!timecheck) return;
    time -= Time::deltaTime();
    // Whole seconds, truncated towards zero: anything between -1 and 1 shows 0s. The label
    // is rewritten only when the number changes, so steady frames allocate nothing.
    const int shown = int(time);
    // With 9.98 left the label says 9s, and it stays untouched until time drops below 9.
    if (shown != shownSeconds_) {
        shownSeconds_ = shown;
        if (Text* t = timecountdown.get()) {
            t->text = std::to_string(shown);
            t->text += 's';
        }
    }
    // timecheck is cleared before the failure is reported, so each armed countdown reports at most
    // one. If 0.01 s is left and a frame takes 0.02 s, time becomes -0.01, the label says 0s and
    // the mission fails in that same frame.
    if (time <= 0) {
        timecheck = false;
        if (GameManager* gm = manager("the failure at time out")) gm->OnFail();
    }
}

void RescueController::intial_timesetting() {
    const int L = rescueMission();
    if (L < 1 || L > 3) return;  // missions 2 to 4 only
    time = kRescueTime;
    timecheck = true;
    // Forgets the number last shown, so that the next Update writes the label even if the new
    // countdown begins on the same second.
    shownSeconds_ = kNoLabel;
}

void RescueController::starton_failtime() {
    time = kFailTime;
    timecheck = true;
    shownSeconds_ = kNoLabel;
}

// ---- spray -------------------------------------------------------------------

void RescueController::startsprayanim() {
    // A press counts only while Firecheck is set and no spray is running; isfire is the lock,
    // closed by a spray and reopened by sprayagain.
    if (!Firechecker::Firecheck || !isfire) return;
    // Tested before the count goes up, so the rescue takes one press more than kSpraysToRescue.
    // Were that 3, presses one to three would spray and the fourth would pick the people up.
    if (totalfirecount == kSpraysToRescue) {
        // The fire is out: the people are picked up. The count stays, so a press in a fire
        // zone repeats the rescue.
        show(Firerescue, {4}, false);
        show(Firerescue, {10}, true);
        arrowTo(Firerescue, 10);
        // All four figures get the standing pose, but 0 and 1 are hidden just below; 2 and 3 keep
        // the visibility they had.
        for (int i = 0; i <= 3; ++i)
            if (GameObject* p = piece(Firerescue, i)) {
                if (Animator* a = animatorOf(*p)) {
                    a->SetBool("Idle", false);
                    a->SetBool("staticidle", true);
                } else {
                    Log::warning("RescueController: Firerescue " + std::to_string(i) + " has no Animator");
                }
            }
        heroCarrying(true);
        show(Firerescue, {0, 1}, false);
        show(Firerescue, {14, 15, 16}, true);
        show(Firerescue, {11, 18}, false);
        return;
    }
    isfire = false;
    heroTrigger("Paint");
    show(Firerescue, {13, 12}, true);
    // Invoke finds sprayagain by its name, so renaming the method means changing this string too.
    Invoke("sprayagain", kSprayTime);
    ++totalfirecount;
}

// Ends one spray: reopens the lock and hides the two pieces startsprayanim showed.
void RescueController::sprayagain() {
    isfire = true;
    show(Firerescue, {13, 12}, false);
}

// ---- destinations --------------------------------------------------------------

void RescueController::updatecontroles() {
    // Reaching a destination stops the countdown in every mission, before any branch runs, so the
    // time left can't fail the mission afterwards.
    timecheck = false;
    if (Text* t = timecountdown.get()) t->text.clear();
    shownSeconds_ = kNoLabel;
    const int L = rescueMission();
    // The step is chosen by the count before it goes up. For index 1 the calls run 0 first
    // pick-up, 1 shownextobjs, 2 second pick-up, 3 success; later calls do nothing. The count
    // moves on before a sequence starts, so a further call during the sequence already takes the
    // next step.
    const int reached = destinpickercount;
    if (L == 0) {
        if (GameManager* gm = manager("the success")) gm->OnSuccess();
    } else if (L == 1) {
        ++destinpickercount;
        switch (reached) {
            case 0: StartSequence("showpickingscene"); break;
            case 1: shownextobjs(); break;
            case 2: StartSequence("showpickingscene1"); break;
            case 3: if (GameManager* gm = manager("the success")) gm->OnSuccess(); break;
            default: break;
        }
    } else if (L == 2 || L == 3) {
        // These missions have two steps: the first call plays the pick-up, the second reports
        // success, and later ones are ignored.
        ++destinpickercount;
        if (reached == 0) StartSequence("showpickingscene");
        else if (reached == 1)
            if (GameManager* gm = manager("the success")) gm->OnSuccess();
    }
}

// The second leg of mission index 1: undoes the carrying pose and hides pieces 14 and 15, both set
// by the rescue in startsprayanim, then guides the hero to piece 5.
void RescueController::shownextobjs() {
    show(Firerescue, {15, 14}, false);
    show(Firerescue, {5}, true);
    arrowTo(Firerescue, 5);
    heroCarrying(false);
    setActive(personmsg, true, "personmsg");
    Invoke("off_personmsg", kMessageTime);
}

void RescueController::off_personmsg() { setActive(personmsg, false, "personmsg"); }
void RescueController::off_firemsg() { show(Firerescue, {19}, false); }

// ---- set pieces and scene operations -----------------------------------------------

GameObject* RescueController::piece(const List& list, int i) const {
    // An index outside the list and an empty slot are treated alike: a warning and null.
    if (i >= 0 && size_t(i) < list.size())
        if (GameObject* g = list[size_t(i)].get()) return g;
    // The list is recognised by its address, so callers must pass the member itself; a copy would
    // be logged as B_FreeFall.
    const char* name = &list == &Level1        ? "Level1"
                       : &list == &LayonGround  ? "LayonGround"
                       : &list == &Hangwithwall ? "Hangwithwall"
                       : &list == &Firerescue   ? "Firerescue"
                       : &list == &FreeFall     ? "FreeFall"
                                                : "B_FreeFall";
    Log::warning(std::string("RescueController: ") + name + " has no element " + std::to_string(i) +
                 " (it holds " + std::to_string(list.size()) + "); step skipped");
    return nullptr;
}

// A missing element is logged by piece and skipped; the remaining indices are still switched.
void RescueController::show(const List& list, std::initializer_list<int> indices, bool on) const {
    for (int i : indices)
        if (GameObject* g = piece(list, i)) g->SetActive(on);
}

void RescueController::triggerOn(const List& list, int i, const char* trigger) const {
    GameObject* g = piece(list, i);
    // No second warning here, since piece has already logged the miss.
    if (!g) return;
    if (Animator* a = animatorOf(*g)) a->SetTrigger(trigger);
    else Log::warning(std::string("RescueController: no Animator on '") + g->name + "' for " + trigger);
}

void RescueController::arrowTo(GameObject* target) const {
    GameObject* arrow = Arrow.get();
    // A missing Arrow and an Arrow without a TargetPod end in the same warning.
    TargetPod* pod = arrow ? arrow->GetComponent<TargetPod>() : nullptr;
    if (pod) pod->setarowtarget(target);
    else Log::warning("RescueController: the Arrow has no TargetPod; the guide arrow stays");
}

void RescueController::uiShown(bool on) const { setActive(UIcanvas, on, "UIcanvas"); }
void RescueController::heroShown(bool on) const { setActive(Player, on, "Player"); }
void RescueController::cameraShown(bool on) const {
    setActive(SmoothCamera, on, "SmoothCamera");
    // Only showing the camera ends a fade; hiding it leaves the fade running.
    if (on) endObjectiveFade();
}

// A cut-scene's shots are to be seen: an objective fade running as one takes the camera ends.
void RescueController::endObjectiveFade() {
    // endFade also makes the pending objective switch if the screen was still darkening, so the
    // next objective's objects come on even though the fade is cut short.
    if (ObjectiveHandler* h = ObjectiveHandler::instance.get(); h && h->fading) h->endFade();
}

void RescueController::input(bool on) const {
    GameObject* hero = Player.get();
    MoveBehaviour* move = hero ? hero->GetComponent<MoveBehaviour>() : nullptr;
    // The flag has the opposite sense: input(true) clears offjoystickinput.
    if (move) move->offjoystickinput = !on;
    else Log::warning("RescueController: the hero has no MoveBehaviour; its input stays as it was");
}

void RescueController::recentreJoystick() const {
    if (Joystick* j = sj.get()) j->Joystickintialposition();
    else Log::warning("RescueController: no joystick (sj) to re-centre");
}

// Null covers both a missing camera and one without a FollowCamera; callers then leave the view as
// it is.
FollowCamera* RescueController::followCamera() const {
    GameObject* cam = SmoothCamera.get();
    FollowCamera* f = cam ? cam->GetComponent<FollowCamera>() : nullptr;
    if (!f) Log::warning("RescueController: SmoothCamera has no FollowCamera; the shot is skipped");
    return f;
}

void RescueController::cameraOn(GameObject* target, float distance, float height) const {
    if (!target) return;  // the miss was logged where the target was looked up
    if (FollowCamera* f = followCamera()) f->CameraSwitch(target, distance, height);
}

void RescueController::cameraOnDamped(GameObject* target, float distance, float height, float heightDamp,
                                      float rotationDamp) const {
    if (!target) return;
    if (FollowCamera* f = followCamera()) f->CameraSwitch_damp(target, distance, height, heightDamp, rotationDamp);
}

// Looks on the hero object itself only, unlike animatorOf, so an Animator on a child is not found.
Animator* RescueController::heroAnimator() const {
    GameObject* hero = Player.get();
    Animator* a = hero ? hero->GetComponent<Animator>() : nullptr;
    if (!a) Log::warning("RescueController: the hero (Player) has no Animator");
    return a;
}

// The bool holds until it is set again: the rescue turns it on and shownextobjs turns it off.
void RescueController::heroCarrying(bool on) const {
    if (Animator* a = heroAnimator()) a->SetBool("carrystate", on);
}

void RescueController::heroTrigger(const char* trigger) const {
    if (Animator* a = heroAnimator()) a->SetTrigger(trigger);
}

// A null pose leaves the hero in place without a log. Without withRotation the hero takes the
// pose's position but is not given its facing.
void RescueController::heroTo(GameObject* pose, bool withRotation) const {
    GameObject* hero = Player.get();
    if (!pose) return;
    if (!hero) {
        Log::warning("RescueController: no hero (Player) to place");
        return;
    }
    // A walking hero is put down through its motor, so it lands where it is placed.
    if (CharacterMotor* motor = hero->GetComponent<CharacterMotor>()) motor->teleport(pose->transform().position());
    else hero->transform().setPosition(pose->transform().position());
    if (withRotation) hero->transform().setEulerAngles(pose->transform().eulerAngles());
}

}  // namespace rt
