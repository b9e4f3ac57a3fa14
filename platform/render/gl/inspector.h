// The F1 inspector: the loaded scenes' objects as a tree, the selected object's transform,
// components and fields (edited live through the type registry), time scale, pause and single
// frame steps, frame statistics and the last log lines. Dear ImGui windows; private to the backend.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/render/gl/gl_renderer.h"

namespace rt {

class GameObject;
class Component;
struct FieldInfo;

class Inspector {
public:
    // Inside an ImGui frame. Steps and pauses act on the time scale the next frame runs with.
    void draw(const RenderStats& stats, float frameMs);
    // Called every rendered frame, shown or not: ends a single-frame step.
    void afterFrame();

private:
    void drawTree(GameObject& o);
    void drawObject(GameObject& o);
    void drawField(Component& c, const FieldInfo& f, int id);

    ObjectRef<GameObject> selected_;
    bool paused_ = false;
    bool stepping_ = false;     // one frame runs at the saved scale, then time stops again
    float savedScale_ = 1.0f;
    uint64_t logSeq_ = 0;
    std::deque<Log::Line> log_;  // the last lines, oldest first
    std::string lastError_;
    float frameMsAvg_ = 0;
};

}  // namespace rt
