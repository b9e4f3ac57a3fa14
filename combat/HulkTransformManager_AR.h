// The hero's transformation into the large form. A transform bar fills while the hero is the
// selected character; full, it offers the transform button. The large form (every accepted hit
// on an enemy kills) starts with the press, the large model comes 2 s later after the change
// animation, and the bar drains until the hero turns back. Both bar steps are per frame of game
// time, so they stand still while the game is paused.
#pragma once

#include <string>

#include "platform/core/describe.h"
#include "platform/render/particle_system.h"
#include "platform/ui/Image.h"

namespace rt {

class BasicBehaviour;
class MoveBehaviour;
class Animator;

class HulkTransformManager_AR : public Component {
public:
    static constexpr float kFillPerFrame = 0.0025f;   // small form: 0.05 to full in 380 frames
    static constexpr float kDrainPerFrame = 0.001f;   // large form: about 950 frames
    static constexpr float kReturnAt = 0.05f;         // the large form ends at this fill or below
    static constexpr float kChangeSeconds = 2.0f;     // the change animation before the large model shows
    static constexpr float kWalkSpeed = 0.15f;        // locomotion values in either form
    static constexpr float kLargeRunSpeed = 0.5f;
    static constexpr float kCameraScale = 1.6f;  // the camera's pivot height and distance in the large form
    static constexpr float kSmallRunSpeed = 0.7f;

    static inline bool isHulk = false;  // the large form is active; survives scene loads

    ObjectRef<Image> player_transformbar;   // the meter: its fill amount, 0..1
    ObjectRef<GameObject> Button;           // the transform button's visual; pulses by its Tween
    ObjectRef<GameObject> transformbtn;     // shown when the bar is full
    ObjectRef<GameObject> transformbtnpan, transformbtnant, transformbtnhulk;  // hidden at start; no other role
    ObjectRef<GameObject> bighulk;          // the large-form model
    std::string bigavatar;                  // the large-form skeleton, given to the hero's animator
    ObjectRef<ParticleSystem> transformeffect;  // the change's effect; shown at the press, hidden on the return

    void playertransformbighulk();  // the transform button
    void playertransformation();    // the return to the small form (at the bar's end; also public)
    void onlargeplayer();           // scheduled 2 s after the press
    void onsmallplayer();           // scheduled at once by the return

    void Start() override;
    void Update() override;

    static void describe(Describe<HulkTransformManager_AR>& d) {
        d.staticField<&HulkTransformManager_AR::isHulk>("isHulk");
        d.field<&HulkTransformManager_AR::player_transformbar>("player_transformbar");
        d.field<&HulkTransformManager_AR::Button>("Button");
        d.field<&HulkTransformManager_AR::transformbtn>("transformbtn");
        d.field<&HulkTransformManager_AR::transformbtnpan>("transformbtnpan");
        d.field<&HulkTransformManager_AR::transformbtnant>("transformbtnant");
        d.field<&HulkTransformManager_AR::transformbtnhulk>("transformbtnhulk");
        d.field<&HulkTransformManager_AR::bighulk>("bighulk");
        d.field<&HulkTransformManager_AR::bigavatar>("bigavatar");
        d.field<&HulkTransformManager_AR::transformeffect>("transformeffect");
        d.handler<&HulkTransformManager_AR::playertransformbighulk>("playertransformbighulk");
        d.handler<&HulkTransformManager_AR::playertransformation>("playertransformation");
        d.handler<&HulkTransformManager_AR::onlargeplayer>("onlargeplayer");
        d.handler<&HulkTransformManager_AR::onsmallplayer>("onsmallplayer");
    }

private:
    void frameCamera(bool large);
    bool framedLarge_ = false;
    BasicBehaviour* movement() const;
    MoveBehaviour* walking() const;
    Animator* animator() const;
    void setSpeeds(float walk, float run);
    // The stored character's model and skeleton (the character shown instead when the stored
    // index has no model); false, logged, when the hero set-up has neither.
    bool selectedCharacter(GameObject*& model, std::string& avatar) const;
    void clearUI(bool clear);
};

}  // namespace rt
