// Agents on the crowd: enabling and placing, destinations, stop and resume, warp, and
// each agent's frame (follow moves made by others, arrive and brake, crowd update,
// write the object's pose back).
#include <algorithm>
#include <cmath>
#include <limits>
#include <recastnavigation/DetourCommon.h>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_world.h"

namespace rt {

namespace {

constexpr int kRemainingCorners = 64;   // corners walked to measure a remaining distance
constexpr float kArriveEpsilon = 0.05f; // m: with stoppingDistance 0, this close counts as arrived
constexpr float kEndReach = 0.2f;       // m from its path's end an agent with an unreachable destination stops
constexpr float kRestartMargin = 0.2f;  // m beyond stoppingDistance before an arrived agent walks again
constexpr float kRetargetRange = 1.0f;  // m: a destination moved less than this slides the path's end
constexpr float kFollowRange = 2.0f;    // m: objects moved by others this far are walked there on the mesh
constexpr float kTurnMinSpeed = 0.05f;  // m/s: slower agents keep their heading
constexpr float kMinApproachSpeed = 0.25f;  // m/s: braking never creeps slower than this

float dist2D(const float* a, Vec3 b) { return std::hypot(a[0] - b.x, a[2] - b.z); }
float dist2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// An arrived agent walks again once it is clearly out of reach of where it stopped for.
bool walksAgain(const NavMeshAgent& a, const float* pos) {
    const float stopAt = std::max(a.stoppingDistance, kArriveEpsilon);
    if (dist2D(a.destination(), a.requestedDestination()) > stopAt)
        return dist2D(pos, a.destination()) > kEndReach + kRestartMargin;
    return dist2D(pos, a.requestedDestination()) > a.stoppingDistance + kRestartMargin;
}

dtCrowdAgentParams makeParams(NavMeshAgent& a, float radius, float height, float accel, float maxSpeed,
                              NavAvoidance avoidance) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = accel;
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance != NavAvoidance::None) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = avoidance == NavAvoidance::None ? 0 : (unsigned char)(int(avoidance) - 1);
    p.queryFilterType = 0;
    p.userData = &a;
    return p;
}

}  // namespace

// ---- agents -------------------------------------------------------------------

void NavWorld::addAgent(NavMeshAgent& a) {
    if (a.slot_ >= 0) return;
    a.slot_ = int(agents_.size());
    agents_.push_back(&a);
    a.crowdIndex_ = -1;
    a.hasDestination_ = a.arrived_ = a.retarget_ = a.pathValid_ = false;
    a.hasWritten_ = false;
    a.applied_ = {};
    a.needsPlacing_ = true;
    anyWaiting_ = true;
    // With a mesh already built for this geometry the agent is placed at once.
    if (!dirty_ && crowd_) place(a);
}

void NavWorld::removeAgent(NavMeshAgent& a) {
    if (a.slot_ < 0) return;
    leaveCrowd(a);
    NavMeshAgent* last = agents_.back();
    agents_[size_t(a.slot_)] = last;
    last->slot_ = a.slot_;
    agents_.pop_back();
    a.slot_ = -1;
    a.needsPlacing_ = false;
    a.hasDestination_ = a.arrived_ = a.retarget_ = a.pathValid_ = false;
}

void NavWorld::leaveCrowd(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
}

const dtCrowdAgent* NavWorld::crowdAgent(const NavMeshAgent& a) const {
    return a.crowdIndex_ >= 0 && crowd_ ? crowd_->getAgent(a.crowdIndex_) : nullptr;
}

dtCrowdAgent* NavWorld::crowdAgent(const NavMeshAgent& a) {
    return a.crowdIndex_ >= 0 && crowd_ ? crowd_->getEditableAgent(a.crowdIndex_) : nullptr;
}

void NavWorld::applyParams(NavMeshAgent& a, float maxSpeed) {
    float radius = std::clamp(a.radius, 0.01f, maxAgentRadius_);
    float height = std::max(a.height, 0.1f);
    float accel = std::max(a.acceleration, 0.0f);
    maxSpeed = std::max(maxSpeed, 0.0f);
    NavMeshAgent::Applied& ap = a.applied_;
    if (ap.maxSpeed == maxSpeed && ap.acceleration == accel && ap.radius == radius && ap.height == height &&
        ap.avoidance == a.obstacleAvoidance)
        return;
    dtCrowdAgentParams p = makeParams(a, radius, height, accel, maxSpeed, a.obstacleAvoidance);
    crowd_->updateAgentParameters(a.crowdIndex_, &p);
    ap = {maxSpeed, accel, radius, height, a.obstacleAvoidance};
}

bool NavWorld::place(NavMeshAgent& a) {
    a.needsPlacing_ = false;
    const NavBuildSettings& s = owner_.settings;
    Vec3 feet = a.transform().position() - Vec3{0, a.baseOffset, 0};
    Vec3 on;
    if (!nearest(feet, s.placementExtents, on)) {
        if (!a.loggedOffMesh_)
            Log::warning("nav: agent '" + a.gameObject().name + "' is not near the navigation mesh; it stays put");
        a.loggedOffMesh_ = true;
        return false;
    }
    float radius = std::clamp(a.radius, 0.01f, maxAgentRadius_);
    float height = std::max(a.height, 0.1f);
    float accel = std::max(a.acceleration, 0.0f);
    float speed = std::max(a.speed, 0.0f);
    dtCrowdAgentParams p = makeParams(a, radius, height, accel, speed, a.obstacleAvoidance);
    int idx = crowd_->addAgent(&on.x, &p);
    if (idx < 0) {
        Log::error("nav: the crowd is full (" + std::to_string(crowdCapacity_) + " agents); agent '" +
                   a.gameObject().name + "' stays off the mesh");
        return false;
    }
    a.crowdIndex_ = idx;
    a.applied_ = {speed, accel, radius, height, a.obstacleAvoidance};
    a.loggedOffMesh_ = false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    writeObject(a, *ag, 0, false);
    // A destination kept over a rebuild is looked up again on the new mesh.
    if (a.hasDestination_) {
        Vec3 d;
        dtPolyRef r = nearest(a.requested_, s.destinationExtents, d);
        if (!r) {
            a.hasDestination_ = a.pathValid_ = false;
        } else {
            a.destination_ = d;
            a.destinationRef_ = r;
            if (!a.stopped_) requestTarget(a);
        }
    }
    return true;
}

void NavWorld::requestTarget(NavMeshAgent& a) {
    crowd_->requestMoveTarget(a.crowdIndex_, dtPolyRef(a.destinationRef_), &a.destination_.x);
    a.arrived_ = false;
    a.retarget_ = false;
}

bool NavWorld::setDestination(NavMeshAgent& a, Vec3 dest) {
    if (a.slot_ < 0) {
        if (!a.loggedOffMesh_)
            Log::warning("nav: SetDestination on agent '" + a.gameObject().name + "', which is not enabled");
        a.loggedOffMesh_ = true;
        return false;
    }
    ensure();
    if (a.crowdIndex_ < 0) {
        if (!a.loggedOffMesh_)
            Log::warning("nav: SetDestination on agent '" + a.gameObject().name + "', which is not on the navigation mesh");
        a.loggedOffMesh_ = true;
        return false;
    }
    Vec3 on;
    dtPolyRef ref = nearest(dest, owner_.settings.destinationExtents, on);
    if (!ref) return false;
    a.requested_ = dest;
    a.destination_ = on;
    a.destinationRef_ = ref;
    a.hasDestination_ = true;
    if (a.stopped_) return true;  // planned on resume
    applyDestination(a);
    return true;
}

void NavWorld::applyDestination(NavMeshAgent& a) {
    dtCrowdAgent* ag = crowdAgent(a);
    if (a.arrived_) {
        if (walksAgain(a, ag->npos)) requestTarget(a);
        return;
    }
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
            // A target that moved a little (a chased character) slides the path's end
            // along the surface instead of planning again.
            if (!ag->partial && distance(vec(ag->targetPos), a.destination_) < kRetargetRange) {
                ag->corridor.moveTargetPosition(&a.destination_.x, query_, &filter_);
                const float* t = ag->corridor.getTarget();
                if (dist2D(t, a.destination_) < 0.01f && std::fabs(t[1] - a.destination_.y) < 0.5f) {
                    dtVcopy(ag->targetPos, t);
                    ag->targetRef = ag->corridor.getLastPoly();
                    return;
                }
            }
            requestTarget(a);
            return;
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            a.retarget_ = true;  // one search in flight at a time; the newest destination follows it
            return;
        default:
            requestTarget(a);
    }
}

void NavWorld::setStopped(NavMeshAgent& a, bool stopped) {
    if (a.stopped_ == stopped) return;
    a.stopped_ = stopped;
    if (a.crowdIndex_ < 0) return;
    if (stopped) {
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(a.crowdIndex_, zero);  // brake at the agent's acceleration and hold
        a.arrived_ = a.retarget_ = false;
    } else if (a.hasDestination_) {
        requestTarget(a);  // plan again from where it stands
    } else {
        crowd_->resetMoveTarget(a.crowdIndex_);
    }
}

bool NavWorld::warp(NavMeshAgent& a, Vec3 pos) {
    if (a.slot_ < 0) {
        Log::warning("nav: Warp on agent '" + a.gameObject().name + "', which is not enabled");
        return false;
    }
    if (!ensure()) return false;
    Vec3 on;
    if (!nearest(pos - Vec3{0, a.baseOffset, 0}, owner_.settings.placementExtents, on)) {
        Log::warning("nav: Warp of agent '" + a.gameObject().name + "' to a point far from the navigation mesh refused");
        return false;
    }
    leaveCrowd(a);
    a.hasDestination_ = a.arrived_ = a.retarget_ = a.pathValid_ = false;
    a.transform().setPosition(on + Vec3{0, a.baseOffset, 0});
    return place(a);
}

void NavWorld::resetPath(NavMeshAgent& a) {
    a.hasDestination_ = a.arrived_ = a.retarget_ = a.pathValid_ = false;
    if (a.crowdIndex_ >= 0 && !a.stopped_) crowd_->resetMoveTarget(a.crowdIndex_);
}

float NavWorld::corridorRemaining(dtCrowdAgent& ag, float limit) {
    const float* pos = ag.npos;
    if (ag.ncorners == 0) return dtVdist(pos, ag.corridor.getTarget());
    float d = 0;
    const float* prev = pos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += dtVdist(prev, &ag.cornerVerts[i * 3]);
        prev = &ag.cornerVerts[i * 3];
    }
    if ((ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) || d > limit) return d;
    int n = ag.corridor.findCorners(straight_.data(), straightFlags_.data(), straightPolys_.data(), kRemainingCorners,
                                    query_, &filter_);
    d = 0;
    prev = pos;
    for (int i = 0; i < n; ++i) {
        d += dtVdist(prev, &straight_[size_t(i) * 3]);
        prev = &straight_[size_t(i) * 3];
    }
    if (n == 0 || !(straightFlags_[size_t(n - 1)] & DT_STRAIGHTPATH_END)) d += dtVdist(prev, ag.corridor.getTarget());
    return d;
}

float NavWorld::remainingDistance(const NavMeshAgent& a) {
    if (!a.hasDestination_) return 0;
    dtCrowdAgent* ag = crowdAgent(a);
    if (!ag) return std::numeric_limits<float>::infinity();
    if (a.stopped_ || a.arrived_) {
        // Holding still: the crowd keeps no corridor, so measure a fresh path.
        bool partial = false;
        int m = straightPath(vec(ag->npos), a.destination_, partial);
        if (m == 0) return std::numeric_limits<float>::infinity();
        float d = 0;
        for (int i = 1; i < m; ++i) d += dtVdist(&straight_[size_t(i - 1) * 3], &straight_[size_t(i) * 3]);
        return d;
    }
    if (!a.pathValid_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return std::numeric_limits<float>::infinity();
    return corridorRemaining(*ag, std::numeric_limits<float>::infinity());
}

// ---- the frame ----------------------------------------------------------------

void NavWorld::step(float dt) {
    if (agents_.empty()) return;  // nobody needs a mesh yet
    if (!ensure() || dt <= 0) return;
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]->crowdIndex_ >= 0) beforeCrowd(*agents_[i]);
    crowd_->update(dt, nullptr);
    for (size_t i = 0; i < agents_.size(); ++i)
        if (agents_[i]->crowdIndex_ >= 0) afterCrowd(*agents_[i], dt);
}

void NavWorld::beforeCrowd(NavMeshAgent& a) {
    dtCrowdAgent& ag = *crowd_->getEditableAgent(a.crowdIndex_);
    followObject(a, ag);
    float maxSpeed = a.speed;
    if (a.hasDestination_ && !a.stopped_) {
        if (a.arrived_) {
            if (walksAgain(a, ag.npos)) requestTarget(a);  // pushed away, or the destination moved
        } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float stopAt = std::max(a.stoppingDistance, kArriveEpsilon);
            float v = dtVlen(ag.vel);
            float brake = a.acceleration > 0 ? v * v / (2 * a.acceleration) : 0;
            // The point asked for may lie off the mesh (inside a wall, past an edge): the agent
            // stops within stoppingDistance of it, measured along the path and straight; when
            // the mesh never comes that close, it stops at the end of its path.
            float offMesh = dist2D(a.destination_, a.requested_);
            float path = corridorRemaining(ag, stopAt + offMesh + brake + 1.0f);
            float left;  // m still to go before the agent should stand
            if (offMesh > stopAt) {
                left = path - kEndReach;
            } else {
                left = std::max(path, dist2D(ag.npos, a.requested_)) - a.stoppingDistance;
                if (left <= stopAt - a.stoppingDistance) left = 0;
            }
            if (left <= 0) {
                const float zero[3] = {0, 0, 0};
                crowd_->requestMoveVelocity(a.crowdIndex_, zero);
                a.arrived_ = true;
                if (!a.autoBraking) {
                    dtVset(ag.vel, 0, 0, 0);
                    dtVset(ag.nvel, 0, 0, 0);
                    dtVset(ag.dvel, 0, 0, 0);
                }
            } else if (a.autoBraking && a.acceleration > 0) {
                // The speed from which a stop at `acceleration` ends where the agent should stand.
                float cap = std::sqrt(2 * a.acceleration * left);
                maxSpeed = std::min(a.speed, std::max(cap, kMinApproachSpeed));
            }
        }
    }
    applyParams(a, maxSpeed);
}

void NavWorld::afterCrowd(NavMeshAgent& a, float dt) {
    dtCrowdAgent& ag = *crowd_->getEditableAgent(a.crowdIndex_);
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        a.pathValid_ = true;
        if (a.retarget_) {
            a.retarget_ = false;
            applyDestination(a);
        }
    } else if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
        a.pathValid_ = false;
        if (a.retarget_) requestTarget(a);
    }
    writeObject(a, ag, dt, true);
}

void NavWorld::followObject(NavMeshAgent& a, dtCrowdAgent& ag) {
    if (!a.updatePosition || !a.hasWritten_) return;
    Vec3 now = a.transform().position();
    if ((now - a.written_).lengthSq() < 1e-8f) return;
    // Something else moved the object (root motion, a script): the agent goes with it.
    Vec3 feet = now - Vec3{0, a.baseOffset, 0};
    if (dist2D(ag.npos, feet) <= kFollowRange && std::fabs(ag.npos[1] - feet.y) <= kFollowRange) {
        ag.corridor.movePosition(&feet.x, query_, &filter_);
        dtVcopy(ag.npos, ag.corridor.getPos());
    } else {
        Vec3 on;
        dtPolyRef ref = nearest(feet, owner_.settings.placementExtents, on);
        if (!ref) return;  // too far from the mesh: the agent stays where it was
        ag.corridor.reset(ref, &on.x);
        ag.boundary.reset();
        ag.topologyOptTime = 0;
        ag.nneis = 0;
        ag.ncorners = 0;
        dtVcopy(ag.npos, &on.x);
        dtVset(ag.vel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        dtVset(ag.dvel, 0, 0, 0);
        if (a.hasDestination_ && !a.stopped_) requestTarget(a);
    }
    a.written_ = now;
}

void NavWorld::writeObject(NavMeshAgent& a, const dtCrowdAgent& ag, float dt, bool turn) {
    Transform& t = a.transform();
    if (a.updatePosition) {
        Vec3 p = vec(ag.npos) + Vec3{0, a.baseOffset, 0};
        // An agent standing where it stood, on an object nobody touched since: writing the same
        // position again would only tell everyone who mirrors poses that the object moved.
        if (!a.hasWritten_ || !(p == a.writtenFrom_) || t.changeStamp() != a.writtenStamp_) {
            t.setPosition(p);
            a.written_ = t.position();
            a.writtenFrom_ = p;
            a.hasWritten_ = true;
        }
    }
    turnObject(a, ag, dt, turn);
    a.writtenStamp_ = t.changeStamp();
}

void NavWorld::turnObject(NavMeshAgent& a, const dtCrowdAgent& ag, float dt, bool turn) {
    if (!turn || !a.updateRotation || dt <= 0) return;
    float vx = ag.vel[0], vz = ag.vel[2];
    if (vx * vx + vz * vz < kTurnMinSpeed * kTurnMinSpeed) return;
    Transform& t = a.transform();
    Vec3 f = t.forward();
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    float want = std::atan2(vx, vz) * kRad2Deg;
    float delta = std::remainder(want - yaw, 360.0f);
    float step = std::max(a.angularSpeed, 0.0f) * dt;
    delta = std::clamp(delta, -step, step);
    if (delta != 0) t.setRotation(Quat::angleAxis(delta, Vec3::up()) * t.rotation());
}

}  // namespace rt
