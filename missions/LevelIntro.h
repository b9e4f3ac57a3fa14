// The mission's opening shot: an intro camera follows a chosen object while the intro
// objects are shown; after `delay` they go away and the objectives start.
#pragma once

#include <vector>

#include "platform/core/describe.h"
#include "platform/render/camera.h"

namespace rt {

class LevelIntro final : public Component {
public:
    ObjectRef<Camera> Cam;            // the intro camera, with a FollowCamera
    ObjectRef<GameObject> CamDummie;  // what the intro camera follows; may be unset
    bool DontRotate = false;          // the camera takes CamDummie's rotation at once
    std::vector<ObjectRef<GameObject>> ToEnable;  // shown during the intro only
    float delay = 3;                  // seconds of scaled time the intro lasts

    // Ends the intro: camera and intro objects off, the objective tracker started, this component removed.
    void EndIt();

    void OnEnable() override;

    static void describe(Describe<LevelIntro>& d) {
        d.field<&LevelIntro::Cam>("Cam");
        d.field<&LevelIntro::CamDummie>("CamDummie");
        d.field<&LevelIntro::DontRotate>("DontRotate");
        d.field<&LevelIntro::ToEnable>("ToEnable");
        d.field<&LevelIntro::delay>("delay");
        d.handler<&LevelIntro::EndIt>("EndIt");
    }
};

}  // namespace rt
