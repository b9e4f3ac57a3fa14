// The autopilot: plays a mission the way a person would, only through the inputs (the
// movement axes and the attack buttons). Each frame, before the engine's frame, it looks at
// the scene (where the hero and the living enemies stand, which result panel shows), walks the
// hero to the nearest enemy, turns it to face it, punches and kicks, takes the large form
// whenever its button is offered, and keeps on until the mission ends. Where the mission asks
// for a place instead (an objective to reach, a rescue destination), it walks there along the
// navigation mesh, the way the guide arrow points, and fights only what stands in its way.
// It reports each event (an enemy defeated, the hero hit, a goal, the result) as a line.
// Three skills: expert (all of the above, at once); novice, a beginner who reacts late, presses
// slowly, strikes from too far as often as not and never takes the large form; and idle, a hero
// who only stands there (what the enemies do to a player who does nothing).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {
class GameObject;
class Scene;
}

namespace rt::app {

class Autopilot {
public:
    // out: where the event lines go (stdout when playing, null in driver mode: silent).
    enum class Skill { Expert, Novice, Idle };
    explicit Autopilot(std::FILE* out = stdout, Skill skill = Skill::Expert) : out_(out), skill_(skill) {}

    void attach();       // starts afresh; beforeFrame does it by itself when the scene changes
    void beforeFrame();  // reads the scene and sets the inputs for the coming frame
    bool finished() const { return !result_.empty(); }

    // "won", "won (rate prompt)", "lost", "time up"; empty while the mission runs.
    const std::string& result() const { return result_; }
    double resultTime() const { return resultTime_; }  // game seconds since attach
    // The hero's health; in the duel its life bar, in hundredths.
    int heroHealth() const { return heroHp_; }
    int heroMaxHealth() const { return heroMax_; }
    int defeated() const { return defeated_; }
    const std::vector<std::string>& events() const { return events_; }

    // Range the hero closes to before it attacks, centre to centre in metres.
    static constexpr float kReach = 1.05f;
    static constexpr float kDuelReach = 0.75f;  // m: the duel's blows reach about 0.9 m
    // The novice: this long to react once an enemy is in reach, presses this far apart, and a
    // striking distance drawn anew after each press from this range (beyond about 1.3 m it misses).
    static constexpr float kNoviceReaction = 1.0f;  // s
    static constexpr float kNoviceEvery = 1.2f;     // s
    static constexpr float kNoviceNear = 0.9f, kNoviceFar = 1.9f;  // m

private:
    struct Known {
        ObjectRef<GameObject> enemy;
        bool alive = true;
    };
    void event(const std::string& line);
    void releaseButtons();
    void idle();
    bool checkResult();
    void track(GameObject& hero);
    bool trackDuelBar(GameObject& hero);  // the duel's life bar stands for the hero's health
    float strikeDistance(GameObject& hero);
    GameObject* chooseTarget(GameObject& hero);
    void steer(GameObject& hero, GameObject& target, float dt);
    void axesTowards(GameObject& hero, float wx, float wz, float push);
    bool heroReady(GameObject& hero) const;
    bool takeLargeForm(GameObject& hero);
    GameObject* chooseGoal();
    void walkTo(GameObject& hero, Vec3 goal, float dt);

    std::FILE* out_;
    Skill skill_;
    float strikeAt_ = -1;  // m, the novice's striking distance now (drawn when negative)
    float reaction_ = 0;   // s the novice has had the enemy in reach
    bool closing_ = true;  // walking in on the target (else standing in reach, striking)
    bool duelSeen_ = false;  // the hero fought a duel in this scene: its life bar is the health
    std::vector<Known> known_;
    std::vector<std::string> events_;
    ObjectRef<GameObject> target_;
    ObjectRef<GameObject> goal_;     // the place being walked to, if any
    std::vector<Vec3> route_;        // the way there, corners on the navigation mesh
    size_t routeCorner_ = 0;
    float replan_ = 0;               // s until the route is worked out again
    std::string result_;
    double start_ = 0, resultTime_ = 0;
    int heroHp_ = 0, heroMax_ = 0, lastHp_ = -1, defeated_ = 0;
    const char* held_ = nullptr;  // the attack button pressed last frame, released now
    float cooldown_ = 0;          // s until the next attack press
    int nextAttack_ = 0;
    float bestDistance_ = 1e9f, stuckTime_ = 0, sidestep_ = 0, sidestepSign_ = 1;
    bool attached_ = false;
    const Scene* scene_ = nullptr;  // the scene being played; another one starts afresh
};

}  // namespace rt::app
