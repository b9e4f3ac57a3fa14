// A label that names the mission a result button will play: after a win the mission index has
// already moved on, so "restart" plays the following mission and says so ("Mission 6"), and
// next, which starts again from mission 1 after the fifth, shows that number too.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace rt {

class MissionNumberLabel final : public Component {
public:
    std::string key;     // text id; {n} in it: the mission number, from 1
    std::string wonKey;  // used instead while the success panel shows; empty: always key
    int wrapAfter = -1;          // a mission index past this plays mission 1 (next's rule); < 0: none

    void Update() override;

    static void describe(Describe<MissionNumberLabel>& d) {
        d.field<&MissionNumberLabel::key>("key");
        d.field<&MissionNumberLabel::wonKey>("wonKey");
        d.field<&MissionNumberLabel::wrapAfter>("wrapAfter");
    }

private:
    int shown_ = -1;  // the number and wording last written, so steady frames write nothing
    bool shownWon_ = false;
};

}  // namespace rt
