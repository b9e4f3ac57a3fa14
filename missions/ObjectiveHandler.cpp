#include "missions/ObjectiveHandler.h"

#include <cstdio>

#include "gameplay/GameManager.h"
#include "gameplay/GlobalScripts.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rt {

namespace {
constexpr float kPromptOn = 0.1f, kPromptOff = 5.0f;          // seconds after settextontext
constexpr float kLastPromptOn = 2.0f, kLastPromptOff = 6.0f;  // seconds after the last objective becomes current

void activateAll(const Objective& o) {
    for (const AssociatedObject& a : o.AsociatedObjects)
        if (GameObject* g = a.AObject.get()) g->SetActive(true);
        else Log::warning("ObjectiveHandler: an objective's object is not set");
}
}  // namespace

void ObjectiveHandler::Awake() { instance = this; }

// Clears the shared reference only while it still points here, so a tracker that has registered
// itself since keeps its place.
void ObjectiveHandler::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void ObjectiveHandler::Start() {
    Started = false;
    // An arena of the level list is its duel alone, won by the duel controller: no objective
    // list, so no goal of mission 2's shows there.
    currentLevel = GlobalScripts::arenaFought() ? kNoLevel : GlobalScripts::CurrLevelIndex;
}

// The index comes from outside this class, so it is checked against the list here; the other
// lookups build on this null.
const Level* ObjectiveHandler::level() const {
    if (currentLevel < 0 || size_t(currentLevel) >= AllObjectives.size()) return nullptr;
    return &AllObjectives[size_t(currentLevel)];
}

const Objective* ObjectiveHandler::objective(int index) const {
    const Level* l = level();
    if (!l || index < 0 || size_t(index) >= l->All.size()) return nullptr;
    return &l->All[size_t(index)];
}

// Progress equals the list length once the last objective is done: with 3 objectives, 3 means
// complete. An empty list is complete from the start.
bool ObjectiveHandler::complete() const {
    const Level* l = level();
    return l && Progress >= int(l->All.size());
}

// Guards both kinds of report. While it holds, level() and objective(Progress) are not null, which
// advance and EnemyKilled rely on when they dereference them without a test.
bool ObjectiveHandler::running() const { return Started && objective(Progress) != nullptr; }

// The count alone would stand under the health bar with nothing saying what it counts; the
// scene's wording names it, in the language chosen.
void ObjectiveHandler::showEnemies() {
    Text* t = enemytext.get();
    if (!t) return;
    if (!enemyKey.empty()) return t->setKey(enemyKey, {{"{n}", std::to_string(Enemies)}});
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d", Enemies);
    t->text.assign(buf, size_t(n));
}

void ObjectiveHandler::pointGuide(const Objective& o) {
    TargetPod* pod = guide.get();
    if (!pod || o.type == ObjectiveTypes::Kill) return;
    for (const AssociatedObject& a : o.AsociatedObjects)
        if (GameObject* g = a.AObject.get()) return pod->setarowtarget(g);
}

void ObjectiveHandler::InitObjeiveMech() {
    const Objective* first = objective(0);
    if (!first) {
        if (currentLevel == kNoLevel) return;
        Log::warning("ObjectiveHandler: mission index " + std::to_string(currentLevel) + " has no objectives");
        return;
    }
    Started = true;
    Progress = 0;
    if (first->type == ObjectiveTypes::Kill) {
        Enemies = int(first->AsociatedObjects.size());
        showEnemies();
    }
    activateAll(*first);
    pointGuide(*first);
}

void ObjectiveHandler::advance() {
    ++Progress;
    int length = int(level()->All.size());
    if (currentLevel == 2 && Progress == 1) settextontext(P1);
    if (currentLevel == 2 && Progress == 2) settextontext(P2);
    if (currentLevel == 4 && Progress == 1) settextontext(P3);
    if (Progress == length - 1) {
        if (Text* t = lastcheckpointtext.get()) t->setKey(P4);
        Invoke("on_highlightedtext", kLastPromptOn);
        Invoke("off_highlightedtext", kLastPromptOff);
    }
    if (const Objective* next = objective(Progress)) {
        // Counted from now, so a defeat during the fade goes to this objective, never to the last.
        if (next->type == ObjectiveTypes::Kill) Enemies = int(next->AsociatedObjects.size());
        if (Image* img = toFade.get()) img->gameObject().SetActive(true);
        fading = fadeIn = true;
        fadeOut = false;
    } else if (GameManager* gm = GameManager::instance.get()) {
        gm->OnSuccessAfter();
    } else {
        Log::warning("ObjectiveHandler: every objective done but no GameManager runs");
    }
}

void ObjectiveHandler::Progressed() {
    if (running()) advance();
}

// Defeats outside a Kill objective are dropped. With 3 enemies the third defeat brings the count
// to 0, which is shown before the tracker moves on.
void ObjectiveHandler::EnemyKilled() {
    if (!running()) return;
    if (objective(Progress)->type != ObjectiveTypes::Kill) return;
    --Enemies;
    showEnemies();
    if (Enemies <= 0) advance();
}

void ObjectiveHandler::switchObjective() {
    if (const Objective* prev = objective(Progress - 1))
        for (const AssociatedObject& a : prev->AsociatedObjects)
            if (a.DisableOnNext)
                if (GameObject* g = a.AObject.get()) g->SetActive(false);
    const Objective* cur = objective(Progress);
    if (!cur) return;
    activateAll(*cur);
    pointGuide(*cur);
    if (cur->type != ObjectiveTypes::Kill) return;
    // The enemies come in with their count: left as it was, the HUD said 0 (the last fight's)
    // until the first of them fell.
    Enemies = int(cur->AsociatedObjects.size());
    showEnemies();
}

void ObjectiveHandler::Update() {
    if (!Started || !fading) return;
    Image* img = toFade.get();
    if (!img) {
        // No fade image in the scene: the switch happens at once.
        switchObjective();
        fading = fadeIn = fadeOut = false;
        return;
    }
    // No clamp: alpha may pass 1 or 0 by one step before the test stops it.
    float dt = Time::deltaTime();
    if (fadeIn) {
        // Alpha changes by 1 per second, so a fade from 0 takes about a second each way. The
        // switch waits for the frame after alpha reaches 1, so the objects change behind an opaque
        // image.
        if (img->color.a < 1) {
            img->color.a += dt;
        } else {
            fadeIn = false;
            fadeOut = true;
            switchObjective();
        }
    } else if (fadeOut) {
        if (img->color.a > 0) {
            img->color.a -= dt;
        } else {
            fading = fadeIn = fadeOut = false;
            img->gameObject().SetActive(false);
        }
    }
}

void ObjectiveHandler::endFade() {
    if (!fading) return;
    if (fadeIn) switchObjective();  // the switch the fade would make at full black
    fading = fadeIn = fadeOut = false;
    if (Image* img = toFade.get()) {
        img->color.a = 0;
        img->gameObject().SetActive(false);
    }
}

void ObjectiveHandler::settextontext(const std::string& settext) {
    if (Text* t = lastcheckpointtext.get()) t->setKey(settext);
    else Log::warning("ObjectiveHandler: lastcheckpointtext is not set");
    Invoke("on_highlightedtext", kPromptOn);
    Invoke("off_highlightedtext", kPromptOff);
}

// Switches the label's parent rather than the label, so whatever else sits on the panel goes with
// it. An unset label and a label without a parent end in the same warning.
static void setPromptPanel(const ObjectRef<Text>& label, bool on) {
    Text* t = label.get();
    GameObject* panel = t ? t->gameObject().transform().parent() : nullptr;
    if (panel) panel->SetActive(on);
    else Log::warning("ObjectiveHandler: the prompt label has no panel above it");
}

void ObjectiveHandler::on_highlightedtext() { setPromptPanel(lastcheckpointtext, true); }
void ObjectiveHandler::off_highlightedtext() { setPromptPanel(lastcheckpointtext, false); }

}  // namespace rt
