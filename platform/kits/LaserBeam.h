// The laser-beam weapon kit: each shot is a ray along the object's forward that damages the
// first solid thing it meets and shows, for a moment, as a bar stretched from the muzzle to
// where it stopped (a box mesh with an emissive material on the Beam object). Fire shoots once
// now; the automatic-fire switch shoots every FireRate seconds of game time while it is on.
#pragma once

#include <string>

#include "platform/core/describe.h"

namespace rt {

class LaserBeam final : public Component {
public:
    float Range = 30;             // m the beam reaches, > 0
    int Damage = 10;              // per shot, handed to DamageHandler
    // Called on the first component, on the object hit or above it, that has a handler of this
    // name taking an int (the damage) or, failing that, taking nothing. Empty: no damage.
    std::string DamageHandler = "ApplyDamage";
    float FireRate = 0.5f;        // s of game time between automatic shots, >= 0
    float BeamSeconds = 0.15f;    // s of game time a shot stays visible
    float BeamWidth = 0.06f;      // m, the bar's thickness
    int LayerMask = ~(1 << 2);    // layers the ray stops at (all but "Ignore Raycast")
    ObjectRef<GameObject> Beam;   // the bar: a box mesh, switched on while a shot shows
    bool AutoFire = false;        // the automatic-fire switch

    int shots = 0;                // shots since the start
    float lastDistance = 0;       // m the last shot reached
    ObjectRef<GameObject> lastHit;  // what the last shot stopped at, if anything

    void SetAutoFire(bool on);
    void Fire();  // one shot now, whatever the rate

    void OnEnable() override;
    void Update() override;

    static void describe(Describe<LaserBeam>& d) {
        d.field<&LaserBeam::Range>("Range");
        d.field<&LaserBeam::Damage>("Damage");
        d.field<&LaserBeam::DamageHandler>("DamageHandler");
        d.field<&LaserBeam::FireRate>("FireRate");
        d.field<&LaserBeam::BeamSeconds>("BeamSeconds");
        d.field<&LaserBeam::BeamWidth>("BeamWidth");
        d.field<&LaserBeam::LayerMask>("LayerMask");
        d.field<&LaserBeam::Beam>("Beam");
        d.field<&LaserBeam::AutoFire>("AutoFire");
        d.field<&LaserBeam::shots>("shots");
        d.field<&LaserBeam::lastDistance>("lastDistance");
        d.field<&LaserBeam::lastHit>("lastHit");
        d.handler<&LaserBeam::SetAutoFire>("SetAutoFire");
        d.handler<&LaserBeam::Fire>("Fire");
    }

private:
    void showBeam(float distance);
    void hideBeam();
    void damage(GameObject& hit);

    double nextShotAt_ = 0;  // scaled time of the next automatic shot
    double beamOffAt_ = -1;  // scaled time the shown bar goes off; < 0: not shown
};

}  // namespace rt
