// Private to platform/core: the engine's state behind engine.h.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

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

    struct Call {
        double due;
        uint64_t seq;
        ObjectRef<Component> target;
        const HandlerInfo* handler;
        float period;  // < 0: once
        uint64_t pass; // scheduler pass during which it was scheduled (0: outside a pass)
    };
    std::vector<Call> calls;
    uint64_t callSeq = 0;
    uint64_t passNo = 0;
    bool serving = false;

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

    std::vector<std::pair<double, ObjectRef<GameObject>>> delayedObjects;
    std::vector<std::pair<double, ObjectRef<Component>>> delayedComponents;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    bool listsDirty = false;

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
    void compactLists();
    void serveCalls();
    void resumeSequences(bool endOfFrame);
    bool resumeOne(size_t i);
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
