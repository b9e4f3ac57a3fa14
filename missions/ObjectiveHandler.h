// The objective tracker: each mission is an ordered list of objectives, reached at a
// checkpoint or cleared by defeating its enemies. Between objectives the screen fades to
// black and back while the next objective's objects are switched on; the last one done
// wins the mission.
#pragma once

#include <string>
#include <vector>

#include "missions/Objective.h"
#include "missions/TargetPod.h"
#include "platform/core/describe.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rt {

class ObjectiveHandler final : public Component {
public:
    // The tracker of the running scene; empty once its object is gone.
    static inline ObjectRef<ObjectiveHandler> instance;

    // Prompts (text ids): mission 3 at its second and third objective, mission 5 at its
    // second, and the one shown whenever the last objective becomes current.
    static constexpr const char* P1 = "prompt.p1";
    static constexpr const char* P2 = "prompt.p2";
    static constexpr const char* P3 = "prompt.p3";
    static constexpr const char* P4 = "prompt.p4";

    std::vector<Level> AllObjectives;  // by mission index
    ObjectRef<Image> toFade;           // full-screen fade image; its alpha is animated
    static constexpr int kNoLevel = -1;  // no objective list: an arena of the level list
    int currentLevel = 0;              // the mission index, taken at start
    bool Started = false;
    int Progress = 0;                  // index of the current objective in the mission's list
    int Enemies = 0;                   // defeats still needed by the current Kill objective
    ObjectRef<Text> enemytext;         // shows Enemies
    std::string enemyKey;              // its wording, a text id with {n} for the count; empty: the bare count
    ObjectRef<Text> lastcheckpointtext;  // the prompt; its parent is the prompt panel
    // The guide arrow: as a place to reach becomes the objective, it points there (fights
    // leave it alone: the enemies come to the hero). Empty: no arrow is turned.
    ObjectRef<TargetPod> guide;
    bool fading = false, fadeIn = false, fadeOut = false;

    void InitObjeiveMech();  // the intro ended: objective 0 starts
    void Progressed();       // a checkpoint completed the current objective
    void EnemyKilled();      // one defeat, counted by a Kill objective
    void endFade();          // a running fade ends now (a cut-scene takes the camera), its switch made
    void settextontext(const std::string& settext);  // the prompt (a text id) from 0.1 s to 5 s from now
    void on_highlightedtext();
    void off_highlightedtext();

    // The current mission's list, or null when the mission has none.
    const Level* level() const;
    bool complete() const;  // every objective of the mission is done
    // The objective being played: null before the intro ends and once the mission is done.
    const Objective* current() const { return running() ? objective(Progress) : nullptr; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(Describe<ObjectiveHandler>& d) {
        d.staticField<&ObjectiveHandler::instance>("instance");
        d.field<&ObjectiveHandler::AllObjectives>("AllObjectives");
        d.field<&ObjectiveHandler::toFade>("toFade");
        d.field<&ObjectiveHandler::currentLevel>("currentLevel");
        d.field<&ObjectiveHandler::Started>("Started");
        d.field<&ObjectiveHandler::Progress>("Progress");
        d.field<&ObjectiveHandler::Enemies>("Enemies");
        d.field<&ObjectiveHandler::enemytext>("enemytext");
        d.field<&ObjectiveHandler::enemyKey>("enemyKey");
        d.field<&ObjectiveHandler::lastcheckpointtext>("lastcheckpointtext");
        d.field<&ObjectiveHandler::guide>("guide");
        d.field<&ObjectiveHandler::fading>("fading");
        d.field<&ObjectiveHandler::fadeIn>("fadeIn");
        d.field<&ObjectiveHandler::fadeOut>("fadeOut");
        d.handler<&ObjectiveHandler::InitObjeiveMech>("InitObjeiveMech");
        d.handler<&ObjectiveHandler::Progressed>("Progressed");
        d.handler<&ObjectiveHandler::EnemyKilled>("EnemyKilled");
        d.handler<&ObjectiveHandler::settextontext>("settextontext");
        d.handler<&ObjectiveHandler::on_highlightedtext>("on_highlightedtext");
        d.handler<&ObjectiveHandler::off_highlightedtext>("off_highlightedtext");
    }

private:
    const Objective* objective(int index) const;  // null outside the list
    void advance();
    void switchObjective();  // at full black
    void showEnemies();
    void pointGuide(const Objective& o);
    bool running() const;    // started and not complete: reports count
};

}  // namespace rt
