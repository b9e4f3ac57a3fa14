// The rescue missions: the hero puts out a fire by spraying it, carries people to safety and
// walks a chain of destinations, with cut-scenes in between; a countdown runs until the next
// destination is reached. Each mission's set piece is a list of scene objects used by index.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"

namespace rt {

class Animator;
class FollowCamera;

class RescueController final : public Component {
public:
    static constexpr float kSprayTime = 5;    // s of game time one spray runs
    static constexpr int kSpraysToRescue = 3; // sprays that put the fire out
    static constexpr float kRescueTime = 80;  // s: the countdown of missions 2 to 4
    static constexpr float kFailTime = 10;    // s: the countdown of starton_failtime
    static constexpr float kMessageTime = 5;  // s the delivered-person and fire messages show

    ObjectRef<GameObject> UIcanvas;      // the gameplay controls; hidden while a cut-scene runs
    ObjectRef<GameObject> SmoothCamera;  // the cut-scene camera, with a FollowCamera
    ObjectRef<GameObject> Player;        // the hero: its Animator and MoveBehaviour
    ObjectRef<GameObject> Arrow;         // the guide arrow, with a TargetPod
    ObjectRef<GameObject> personmsg;     // shown for 5 s after a person is delivered
    ObjectRef<Text> timecountdown;
    ObjectRef<Joystick> sj;              // re-centred after cut-scenes

    // Set pieces, by mission: element uses are fixed by index (see the sequences).
    std::vector<ObjectRef<GameObject>> Level1;        // mission 3; element 6 also in mission 1
    std::vector<ObjectRef<GameObject>> LayonGround;   // mission 7
    std::vector<ObjectRef<GameObject>> Hangwithwall;  // mission 4
    std::vector<ObjectRef<GameObject>> Firerescue;    // mission 2
    std::vector<ObjectRef<GameObject>> FreeFall;      // mission 5's opening
    std::vector<ObjectRef<GameObject>> B_FreeFall;    // mission 1's opening

    int destinpickercount = 0;  // destinations reached
    int totalfirecount = 0;     // sprays done
    float time = 0;             // s left on the countdown
    bool timecheck = false;     // the countdown runs
    bool isfire = true;         // no spray is running

    void startsprayanim();     // the spray button
    void sprayagain();
    void updatecontroles();    // a destination was reached
    void shownextobjs();
    void off_personmsg();
    void off_firemsg();
    void intial_timesetting(); // bound in the scene: 80 s in missions 2 to 4
    void starton_failtime();   // bound in the scene: 10 s in any mission
    // Starts the rescue scene from a scene event: mission 7 reaches its person by a trigger of
    // its own, as no destination step starts that scene there.
    void startpickingscene() { StartSequence("showpickingscene"); }

    Sequence showscene();          // the opening scene
    Sequence showpickingscene();   // the rescue scene at the first destination
    Sequence showpickingscene1();  // mission 2's second fire scene

    void Start() override;
    void Update() override;

    static void describe(Describe<RescueController>& d) {
        d.field<&RescueController::UIcanvas>("UIcanvas");
        d.field<&RescueController::SmoothCamera>("SmoothCamera");
        d.field<&RescueController::Player>("Player");
        d.field<&RescueController::Arrow>("Arrow");
        d.field<&RescueController::personmsg>("personmsg");
        d.field<&RescueController::timecountdown>("timecountdown");
        d.field<&RescueController::sj>("sj");
        d.field<&RescueController::Level1>("Level1");
        d.field<&RescueController::LayonGround>("LayonGround");
        d.field<&RescueController::Hangwithwall>("Hangwithwall");
        d.field<&RescueController::Firerescue>("Firerescue");
        d.field<&RescueController::FreeFall>("FreeFall");
        d.field<&RescueController::B_FreeFall>("B_FreeFall");
        d.field<&RescueController::destinpickercount>("destinpickercount");
        d.field<&RescueController::totalfirecount>("totalfirecount");
        d.field<&RescueController::time>("time");
        d.field<&RescueController::timecheck>("timecheck");
        d.field<&RescueController::isfire>("isfire");
        d.handler<&RescueController::startsprayanim>("startsprayanim");
        d.handler<&RescueController::sprayagain>("sprayagain");
        d.handler<&RescueController::updatecontroles>("updatecontroles");
        d.handler<&RescueController::shownextobjs>("shownextobjs");
        d.handler<&RescueController::off_personmsg>("off_personmsg");
        d.handler<&RescueController::off_firemsg>("off_firemsg");
        d.handler<&RescueController::intial_timesetting>("intial_timesetting");
        d.handler<&RescueController::starton_failtime>("starton_failtime");
        d.handler<&RescueController::startpickingscene>("startpickingscene");
        d.sequence<&RescueController::showscene>("showscene");
        d.sequence<&RescueController::showpickingscene>("showpickingscene");
        d.sequence<&RescueController::showpickingscene1>("showpickingscene1");
    }

private:
    using List = std::vector<ObjectRef<GameObject>>;
    // The mission whose set piece runs (GlobalScripts.CurrLevelIndex), or -1 in the level
    // list's arenas: mission 2's fire is no part of a one-on-one arena.
    static int rescueMission();
    Sequence fireScene(bool second);  // mission 2's two fire scenes, which differ in their last step
    // Element i of a set piece, or null with a log line naming the list (a miss skips the step).
    GameObject* piece(const List& list, int i) const;
    void show(const List& list, std::initializer_list<int> indices, bool on) const;
    void triggerOn(const List& list, int i, const char* trigger) const;
    void arrowTo(GameObject* target) const;
    void arrowTo(const List& list, int i) const { if (GameObject* g = piece(list, i)) arrowTo(g); }

    // The cut-scene steps shared by the sequences.
    void uiShown(bool on) const;
    void heroShown(bool on) const;
    void cameraShown(bool on) const;
    static void endObjectiveFade();
    void input(bool on) const;
    void recentreJoystick() const;
    void cameraOn(GameObject* target, float distance, float height) const;
    void cameraOnDamped(GameObject* target, float distance, float height, float heightDamp, float rotationDamp) const;
    void heroCarrying(bool on) const;
    void heroTrigger(const char* trigger) const;
    void heroTo(GameObject* pose, bool withRotation) const;
    Animator* heroAnimator() const;
    FollowCamera* followCamera() const;

    static constexpr int kNoLabel = std::numeric_limits<int>::min();
    int shownSeconds_ = kNoLabel;  // the whole seconds the countdown label shows
};

}  // namespace rt
