// Private to platform/core: the engine's state behind engine.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/value_json.h"

namespace rt {

struct Engine::Impl {
    std::string contentDir = "content";
    std::vector<System*> systems;

    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes in load order
    std::unique_ptr<Scene> survivors;            // objects kept across single loads
    Scene* active = nullptr;

    // Per-step lists in creation order. Destroyed components leave at the end of the frame.
    std::vector<Component*> fixedList, updateList, lateList;
    std::vector<ObjectRef<Component>> startQueue;

    // Calls by name wait in a binary min-heap on (due, seq): the earliest first, ties in the
    // order scheduled. Those scheduled while a pass serves wait in `deferredCalls` and join the
    // heap when it ends, so none runs in the pass that scheduled it. A destroyed target's calls
    // stay until popped or until dead ones make up half the heap (then the heap is rebuilt).
    struct Call {
        double due;
        uint64_t seq;
        ObjectRef<Component> target;
        const HandlerInfo* handler;
        float period;  // < 0: once
    };
    std::vector<Call> calls;
    std::vector<Call> deferredCalls;
    size_t deadCalls = 0;  // calls whose target was destroyed, counted when it was
    uint64_t callSeq = 0;
    bool serving = false;
    void schedule(Component* target, const Call& c);  // counts it on the target
    void pushCall(const Call& c);
    void siftDown(size_t i);
    void rebuildCalls();  // after removing from `calls` in place
    template <class Pred> void eraseCalls(Pred&& pred) {
        std::erase_if(calls, pred);
        std::erase_if(deferredCalls, pred);
        rebuildCalls();
    }

    // Live sequences in start order, which is also id order (ids only grow): found by id
    // with a binary search.
    struct Seq {
        SequenceId id;
        Sequence::Handle h;
        ObjectRef<Component> owner;
        Component* ownerRaw;
        bool running = false;
        bool stop = false;
        bool dead = false;
    };
    std::vector<Seq> seqs;
    SequenceId nextSeqId = 1;
    bool seqsDirty = false;  // some entry is dead: compact the list
    Seq* findSeq(SequenceId id);
    void endSeq(Seq& s);  // frees its frame, marks it dead

    std::vector<std::pair<double, ObjectRef<GameObject>>> delayedObjects;
    std::vector<std::pair<double, ObjectRef<Component>>> delayedComponents;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;

    // A destruction pass: each object's callbacks run, and every reference to it goes empty, as
    // it is destroyed; the destroyed leave the per-step lists and their scenes' roots in one sweep,
    // and are freed, when the outermost pass ends. Taking N objects down costs O(N) that way,
    // where a list scan per object cost O(N^2). Passes nest (an OnDestroy loading a scene).
    int destroying = 0;
    std::vector<GameObject*> deadObjects;                   // children before their parents
    std::vector<std::unique_ptr<Component>> deadComponents;  // destroyed on their own
    std::vector<Scene*> staleScenes;                        // roots still list destroyed objects
    bool listsDirty = false;                                // the per-step lists hold destroyed ones
    void beginDestruction() { ++destroying; }
    void endDestruction();
    void detach(GameObject* o);  // from its parent's children or its scene's roots

    struct Load {
        BuildEntry entry;
        LoadMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool async;
        nlohmann::json doc;  // parsed at the end of the requesting frame (async)
        bool parsed = false;
    };
    std::vector<Load> requested;  // this frame
    std::vector<Load> prepared;   // switch in at the start of the next frame
    std::vector<std::pair<std::string, std::shared_ptr<AsyncOperation>>> unloads;
    bool quit = false;
    double accumulator = 0;  // scaled seconds not yet stepped by physics

    // Lifecycle helpers.
    void registerComponent(Component* c);
    void activateTree(GameObject* o);
    void deactivateTree(GameObject* o);
    void queueStart(Component* c);
    void runStarts();
    void destroyNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void stopSequencesOf(Component* c);
    void processDestruction();
    void compactLists();  // drops the destroyed components from the per-step lists
    void serveCalls();
    void resumeSequences(bool endOfFrame);
    bool resumeOne(size_t i);
    void dropDeadSeqs();
    SequenceId startSequence(Component* owner, Sequence::Handle h, const char* name);
    void unloadScene(Scene* s);
    Scene* buildScene(const BuildEntry& e, const nlohmann::json& doc, LoadMode mode);
    void processLoads();
    void switchInPrepared();
    Scene* defaultScene();
};

// Builds scene content from JSON (scene_loader.cpp). Returns false, logging the file,
// object, component and field, when the data is refused; nothing is left behind then.
bool buildSceneObjects(Scene& scene, const nlohmann::json& doc, const std::string& file);

}  // namespace rt
