// The rescue cut-scenes: the opening of each rescue mission, the rescue at the first
// destination and mission 2's second fire. Each picks its mission's branch once, at its first
// step; waits run on game time, so the slow-motion steps stretch them in real time.
#include "missions/RescueController.h"
#include "platform/core/time.h"

namespace rt {

Sequence RescueController::showscene() {
    const int L = rescueMission();
    if (L == 0) {
        // Mission 1: a prisoner falls from the tower; the hero catches and carries them.
        const List& b = B_FreeFall;
        uiShown(false);
        recentreJoystick();
        show(b, {0, 1, 2, 6}, true);
        show(b, {7}, false);
        co_await wait(0.1f);
        heroShown(false);
        cameraShown(true);
        cameraOn(piece(b, 12), 5, 1);
        co_await wait(6);
        if (GameObject* g = piece(b, 13)) {
            g->SetActive(true);
            Transform& t = g->transform();
            t.setPosition(t.position() + t.forward() * (2 * Time::deltaTime()));
        }
        co_await wait(1);
        show(b, {3}, true);
        cameraShown(false);
        co_await wait(4.5f);
        show(b, {13}, false);
        show(b, {15}, true);
        co_await wait(1);
        show(b, {3}, false);
        show(b, {4, 23}, true);
        co_await wait(5);
        show(b, {23, 4, 15}, false);
        show(b, {5}, true);
        triggerOn(b, 6, "FreeFall");
        co_await wait(1.5f);
        Time::setTimeScale(0.8f);
        show(b, {20, 19}, true);
        co_await wait(2);
        Time::setTimeScale(0.5f);
        co_await wait(1.5f);
        show(b, {7}, false);
        Time::setTimeScale(2);
        co_await wait(1.8f);
        show(b, {20, 6, 19}, false);
        show(b, {21}, true);
        heroShown(true);
        heroCarrying(true);
        show(Level1, {6}, true);
        Time::setTimeScale(1);
        uiShown(true);
        heroTo(piece(b, 22), true);
        arrowTo(b, 21);
    } else if (L == 1) {
        // Mission 2: the burning block and the people trapped in it.
        show(Firerescue, {0, 1, 2, 3, 4, 5}, true);
        arrowTo(Firerescue, 5);
        co_await wait(0.5f);
        co_await wait(2);
        cameraShown(true);
        cameraOn(piece(Firerescue, 6), 10, 5);
        co_await wait(4);
        cameraShown(false);
    } else if (L == 2 || L == 3) {
        // Missions 3 and 4: the person in danger.
        const List& p = L == 2 ? Level1 : Hangwithwall;
        show(p, {5, 8, 9}, true);
        arrowTo(p, 9);
        co_await wait(0.5f);
        co_await wait(2);
        cameraShown(true);
        cameraOn(piece(p, 0), 10, 5);
        co_await wait(4);
        cameraShown(false);
    } else if (L == 4) {
        // Mission 5: a fall seen in slow motion.
        const List& f = FreeFall;
        co_await wait(3);
        cameraShown(true);
        show(f, {0, 2}, true);
        if (GameObject* faller = piece(f, 0))
            if (GameObject* start = piece(f, 4)) {
                faller->transform().setPosition(start->transform().localPosition());
                faller->transform().setEulerAngles(start->transform().localEulerAngles());
            }
        cameraOn(piece(f, 3), 10, 5);
        co_await wait(0.1f);
        triggerOn(f, 0, "FreeFall");
        co_await wait(4);
        cameraOnDamped(piece(f, 6), 1, 0, 5, 0);
        Time::setTimeScale(0.4f);
        co_await wait(2);
        Time::setTimeScale(0.1f);
        co_await wait(1);
        Time::setTimeScale(0.6f);
        co_await wait(4);
        Time::setTimeScale(1);
        co_await wait(1);
        cameraOnDamped(piece(f, 7), 5, 1, 2, 3);
        Time::setTimeScale(1);
        co_await wait(6);
        Time::setTimeScale(0.3f);
        co_await wait(1);
        cameraOnDamped(piece(f, 7), 5, 1, 2, 0);
        Time::setTimeScale(1);
        co_await wait(5);
        Time::setTimeScale(1);
        cameraShown(false);
    } else if (L == 6) {
        // Mission 7: a person lying hurt on the ground.
        co_await wait(2.5f);
        cameraShown(true);
        show(LayonGround, {6, 4}, true);
        arrowTo(LayonGround, 6);
        cameraOn(piece(LayonGround, 0), 10, 5);
        co_await wait(4);
        cameraShown(false);
    }
}

Sequence RescueController::showpickingscene() {
    const int L = rescueMission();
    if (L == 2 || L == 3) {
        // The boy caught (mission 3), the person taken off the wall (mission 4).
        const bool boy = L == 2;
        const List& p = boy ? Level1 : Hangwithwall;
        uiShown(false);
        recentreJoystick();
        co_await wait(0.1f);
        heroShown(false);
        if (!boy) input(false);
        show(p, {3}, true);
        triggerOn(p, 3, boy ? "boyanim" : "hanganim");
        cameraShown(true);
        cameraOn(piece(p, 1), 5, 1);
        if (boy) input(false);
        co_await wait(boy ? 3.1f : 2.4f);
        Time::setTimeScale(0.2f);
        co_await wait(boy ? 1.3f : 0.4f);
        Time::setTimeScale(0.7f);
        if (!boy) co_await wait(1);
        show(p, {5}, false);
        show(p, {4}, true);
        heroShown(true);
        show(p, {6}, true);
        heroCarrying(true);
        co_await wait(1);
        Time::setTimeScale(1);
        cameraOn(piece(p, 2), 10, 5);
        co_await wait(2);
        show(p, {8, 3}, false);
        cameraShown(false);
        show(p, {7}, true);
        arrowTo(p, 7);
        uiShown(true);
        input(true);
        recentreJoystick();
    } else if (L == 1) {
        co_await fireScene(false);
    } else if (L == 6) {
        // Mission 7: the hero lifts the person lying on the ground.
        const List& g = LayonGround;
        cameraShown(true);
        cameraOn(piece(g, 1), 10, 5);
        uiShown(false);
        recentreJoystick();
        input(false);
        co_await wait(1);
        heroTo(piece(g, 2), true);
        heroTrigger("rescue");
        co_await wait(2);
        if (GameObject* person = piece(g, 4))
            if (GameObject* hold = piece(g, 3)) {
                person->transform().setParent(hold);
                person->transform().setLocalPosition(hold->transform().localPosition());
                person->transform().setLocalRotation(hold->transform().localRotation());
            }
        co_await wait(1);
        show(g, {4}, false);
        show(g, {5}, true);
        heroCarrying(true);
        show(g, {6}, false);
        show(g, {7}, true);
        arrowTo(g, 7);
        uiShown(true);
        cameraShown(false);
        input(true);
    }
}

Sequence RescueController::showpickingscene1() {
    if (rescueMission() != 1) co_return;
    co_await fireScene(true);
}

// Mission 2's fire scenes: the blaze flares up at the door, then the hero stands by the medic
// post again. The first leaves the fire message up and two people still inside; the second
// brings the last two out. Both leave the time scale at 0.7: neither sets it back.
Sequence RescueController::fireScene(bool second) {
    const List& f = Firerescue;
    uiShown(false);
    recentreJoystick();
    co_await wait(0.1f);
    heroShown(false);
    show(f, {8}, true);
    triggerOn(f, 8, "Fireanim");
    cameraShown(true);
    cameraOn(piece(f, 9), 5, 1);
    input(false);
    co_await wait(2.4f);
    Time::setTimeScale(0.7f);
    co_await wait(2.6f);
    show(f, {8}, false);
    cameraShown(false);
    heroShown(true);
    heroTo(piece(f, 7), false);
    if (!second) {
        show(f, {11, 19}, true);
        Invoke("off_firemsg", kMessageTime);
    }
    arrowTo(f, 7);
    uiShown(true);
    input(true);
    recentreJoystick();
    if (!second) {
        show(f, {0, 1, 16}, false);
        show(f, {18}, true);
    } else {
        show(f, {2, 3}, false);
        show(f, {17, 15, 10}, true);
        arrowTo(f, 10);
        heroCarrying(true);
    }
}

}  // namespace rt
