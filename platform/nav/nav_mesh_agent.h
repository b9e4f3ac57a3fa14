// A character that walks the navigation mesh: it plans a path to its destination,
// steers round walls and other agents, brakes to a stop within stoppingDistance, and
// moves (and turns) its object every frame before Update, on scaled time. Enabling it
// places it on the nearest point of the mesh; disabling it takes it out of the crowd.
#pragma once

#include <cstdint>

#include "platform/core/describe.h"

namespace rt {

// How hard an agent works to steer round other agents; cost grows with quality.
enum class NavAvoidance { None, Low, Medium, Good, High };
template <> struct EnumNames<NavAvoidance> {
    static constexpr std::array<const char*, 5> names{"None", "Low", "Medium", "Good", "High"};
};

class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;            // m/s, top speed along the path
    float angularSpeed = 120.0f;   // degrees/s, turning towards the velocity
    float acceleration = 8.0f;     // m/s^2, speeding up and braking
    float stoppingDistance = 0.0f; // m, stop this far (along the path) from the destination
    float radius = 0.5f;           // m, for avoidance between agents
    float height = 2.0f;           // m
    float baseOffset = 0.0f;       // m, the object's origin above the mesh surface
    bool autoBraking = true;       // slow down so as to stop at stoppingDistance; else stop short
    bool updatePosition = true;    // move the object; false: only nextPosition() moves
    bool updateRotation = true;    // turn the object towards its velocity
    NavAvoidance obstacleAvoidance = NavAvoidance::Good;

    // Plans a path to the nearest mesh point to dest (within the destination extents).
    // False when the agent is not on the mesh or nothing walkable is near dest; the
    // previous destination then stays. While stopped, the new path starts on resume.
    bool SetDestination(Vec3 dest);
    Vec3 destination() const { return destination_; }  // on the mesh; the last accepted one
    Vec3 requestedDestination() const { return requested_; }  // as given to SetDestination
    // Stopping brakes at `acceleration` and holds; resuming plans from where it stands.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped);
    void Stop() { setIsStopped(true); }
    void Resume() { setIsStopped(false); }
    // Moves the agent to the nearest mesh point to pos at once (the object too) and
    // drops its path. False, with nothing changed, when no mesh point is near.
    bool Warp(Vec3 pos);
    void ResetPath();  // forgets the destination; the agent brakes to a stop

    Vec3 velocity() const;          // m/s, actual
    void setVelocity(Vec3 v);       // replaces the current velocity; steering goes on from it
    Vec3 desiredVelocity() const;   // m/s, what steering and avoidance ask for
    Vec3 nextPosition() const;      // the simulated position on the mesh (plus baseOffset)
    // m along the path to the destination; 0 without one, infinity while the first path is planned.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshAgent() override;

    static void describe(Describe<NavMeshAgent>& d) {
        d.field<&NavMeshAgent::speed>("speed");
        d.field<&NavMeshAgent::angularSpeed>("angularSpeed");
        d.field<&NavMeshAgent::acceleration>("acceleration");
        d.field<&NavMeshAgent::stoppingDistance>("stoppingDistance");
        d.field<&NavMeshAgent::radius>("radius");
        d.field<&NavMeshAgent::height>("height");
        d.field<&NavMeshAgent::baseOffset>("baseOffset");
        d.field<&NavMeshAgent::autoBraking>("autoBraking");
        d.field<&NavMeshAgent::updatePosition>("updatePosition");
        d.field<&NavMeshAgent::updateRotation>("updateRotation");
        d.field<&NavMeshAgent::obstacleAvoidance>("obstacleAvoidance");
        d.handler<&NavMeshAgent::Stop>("Stop");
        d.handler<&NavMeshAgent::Resume>("Resume");
        d.handler<&NavMeshAgent::ResetPath>("ResetPath");
    }

private:
    friend class NavWorld;
    // Crowd parameters last handed to the crowd; compared each frame to spot edits.
    struct Applied {
        float maxSpeed = -1, acceleration = -1, radius = -1, height = -1;
        NavAvoidance avoidance = NavAvoidance::None;
    };
    int slot_ = -1;           // index in the world's agent list while enabled
    int crowdIndex_ = -1;     // crowd slot while on the mesh
    bool needsPlacing_ = false;
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;    // within stoppingDistance: holding still until pushed or retargeted
    bool retarget_ = false;   // a destination came while a path was being planned
    bool pathValid_ = false;
    bool loggedOffMesh_ = false;
    Vec3 destination_;        // on the mesh
    Vec3 requested_;          // as asked
    uint64_t destinationRef_ = 0;
    Vec3 written_;            // object position we last wrote, to notice moves by others
    Vec3 writtenFrom_;        // the position asked for in that write
    uint64_t writtenStamp_ = 0;  // the transform's change stamp after our last write
    bool hasWritten_ = false;
    Applied applied_;
};

}  // namespace rt
