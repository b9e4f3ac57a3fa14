// The mission countdown: the current mission's time limit, shown as minutes and seconds;
// when it runs out, "Time's Up" and a failure, reported once per countdown.
#pragma once

#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/ui/Text.h"

namespace rt {

class TimeController final : public Component {
public:
    static constexpr float kRetrySeconds = 10;  // starton_failtime's new countdown

    // The time-out has been reported; at most one report per countdown.
    static inline bool isTimeOver = false;

    // Seconds per mission index; mission indices past the end have no countdown.
    std::vector<int> timeToCompleteLevels{300, 230, 400, 470, 500, 300, 300, 300, 300, 300, 200, 200, 20};
    float timeToCompleteLevel = 0;  // seconds left
    ObjectRef<Text> timeTM;         // the countdown label
    ObjectRef<Text> TimeUptext;     // receives "Time's Up"

    // A fresh 10 s countdown that reports its own time-out.
    void starton_failtime();

    // "0<minutes>:<seconds, two digits>" for t seconds (minutes always with one leading "0").
    static void formatLabel(float t, std::string& out);

    void Start() override;
    void Update() override;

    static void describe(Describe<TimeController>& d) {
        d.staticField<&TimeController::isTimeOver>("isTimeOver");
        d.field<&TimeController::timeToCompleteLevels>("timeToCompleteLevels");
        d.field<&TimeController::timeToCompleteLevel>("timeToCompleteLevel");
        d.field<&TimeController::timeTM>("timeTM");
        d.field<&TimeController::TimeUptext>("TimeUptext");
        d.handler<&TimeController::starton_failtime>("starton_failtime");
    }

private:
    void showLabel();
    bool counting_ = false;  // the mission has a time limit (or a retry was started)
};

}  // namespace rt
