// Animator controllers as data (content/animators/<name>.json, described in FORMAT.md there):
// parameters, the states of layer 0 with their clips, the entry state, and the transitions
// between them. Loaded once per name through Assets and shared by every animator naming it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/clip.h"

namespace rt {

enum class ParamType : uint8_t { Trigger, Bool, Int, Float };
const char* paramTypeName(ParamType t);

struct AnimatorParameter {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // bools; triggers always start unset
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = -1;  // state index
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;      // normalised time of the source state; >= 1 on a loop counts cycles
    float duration = 0.1f;   // seconds of blending, scaled time
    float offset = 0;        // normalised time the destination starts at
    bool canTransitionToSelf = false;  // Any State transitions only
    std::string label;       // "Idle -> Movement", for log lines
};

// One clip of a state; a state with several is a 1D blend on its blend parameter.
struct AnimatorMotion {
    const Clip* clip = nullptr;
    float threshold = 0;  // blend parameter value at which this motion has full weight
    float length = 1;     // seconds of one cycle (the clip's own unless the state retimes it)
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::vector<AnimatorMotion> motions;  // at least one; thresholds ascending
    int blendParameter = -1;              // float parameter choosing the blend
    float speed = 1;
    int speedParameter = -1;              // float parameter multiplying speed, or -1
    bool loop = false;
    bool mirror = false;                  // left and right swapped
    bool final = false;                   // Any State transitions never leave it (deaths)
    std::vector<AnimatorTransition> transitions;  // in priority order
};

class AnimatorController {
public:
    std::string name;
    std::string layerName = "Base Layer";
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's own
    int entry = 0;

    int parameterIndex(std::string_view n) const;  // -1 when absent
    int stateIndex(std::string_view n) const;      // -1 when absent; "Base Layer.Idle" also matches

    // Builds a controller from its JSON form; null with err naming the source and the entry.
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& j, const std::string& source, std::string& err);
};

// The Assets loader: "fighter", "fighter.json" or "animators/fighter.json" all read
// <content>/animators/fighter.json.
std::shared_ptr<AnimatorController> loadAnimatorController(const std::string& name, std::string& err);

}  // namespace rt
