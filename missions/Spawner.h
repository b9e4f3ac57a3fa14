// An invisible spawner that keeps a yard topped up: every TimeSpawn seconds of game time, while
// fewer than ObjectCount objects tagged "Enemy" exist, a copy of ObjectSpawn drops in from 20 m
// above a random point within Radiun metres, at a random size.
#pragma once

#include "platform/core/describe.h"

namespace rt {

class Spawner final : public Component {
public:
    static constexpr float kDropHeight = 20;     // m above the spawner
    static constexpr int kMinScale = 5, kMaxScale = 20;  // uniform scale, upper bound exclusive

    ObjectRef<GameObject> ObjectSpawn;  // the template
    float timeSpawnTemp = 0;   // game time (s) of the last spawn
    float TimeSpawn = 20;      // s between spawns
    float ObjectCount = 0;     // spawn only while fewer "Enemy" objects exist
    int Radiun = 0;            // m: offsets are whole metres in [-Radiun, Radiun)
    int spawned = 0;           // copies made so far

    void Start() override;
    void Update() override;

    static void describe(Describe<Spawner>& d) {
        d.field<&Spawner::ObjectSpawn>("ObjectSpawn");
        d.field<&Spawner::timeSpawnTemp>("timeSpawnTemp");
        d.field<&Spawner::TimeSpawn>("TimeSpawn");
        d.field<&Spawner::ObjectCount>("ObjectCount");
        d.field<&Spawner::Radiun>("Radiun");
        d.field<&Spawner::spawned>("spawned");
    }

private:
    int enemies() const;
};

}  // namespace rt
