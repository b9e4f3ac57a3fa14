// The raw DetourCrowd side of the benches: what a careful user does each frame to follow a
// moving target, the same as our agents do, so both sides pay for the same path work.
#pragma once

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

// A target within 1 m of the last one slides the corridor's end instead of asking for a new
// path; otherwise a new path is asked for unless one is already on its way.
inline void followRawTarget(dtCrowd* crowd, int agent, dtPolyRef ref, const float* on,
                            dtNavMeshQuery* query, const dtQueryFilter& filter) {
    dtCrowdAgent* ag = crowd->getEditableAgent(agent);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && dtVdist(ag->targetPos, on) < 1.0f) {
        ag->corridor.moveTargetPosition(on, query, &filter);
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
        ag->targetRef = ag->corridor.getLastPoly();
    } else if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH &&
               ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE) {
        crowd->requestMoveTarget(agent, ref, on);
    }
}
