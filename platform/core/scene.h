// Scenes: what is loaded, the build list (index -> file), loading by index or name,
// synchronous, asynchronous and additive, and unloading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace rt {

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    std::string file;
    // Roots destroyed earlier in a destruction pass are swept out before they are handed out.
    const std::vector<GameObject*>& roots() const {
        if (staleRoots_) sweepRoots();
        return roots_;
    }
    // Templates declared in the scene file's "prefabs", by name.
    GameObject* prefab(std::string_view name) const;
    bool isLoaded() const { return loaded_; }
    bool isUnloading() const { return unloading_; }  // its objects are being destroyed

private:
    friend class Engine;
    friend class SceneLoader;
    friend class GameObject;
    friend class Transform;
    void sweepRoots() const;  // drops the destroyed roots, in one pass
    mutable std::vector<GameObject*> roots_;
    mutable size_t staleRoots_ = 0;  // destroyed roots still listed
    std::vector<std::pair<std::string, GameObject*>> prefabs_;
    bool loaded_ = false;
    bool unloading_ = false;
};

struct BuildEntry {
    int index;
    std::string name;
    std::string file;  // relative to the content folder
};

// Progress of an asynchronous load or unload.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;  // 0..1
};

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    // Reads content/build.json. False (with a log line) when it is missing or broken.
    static bool loadBuildList(const std::string& contentDir);
    static void setBuildList(std::vector<BuildEntry> list);
    static const std::vector<BuildEntry>& buildList();
    static const BuildEntry* entry(int index);
    static const BuildEntry* entry(std::string_view name);

    // Synchronous loads take effect at the end of this frame; asynchronous ones are
    // prepared at the end of this frame and switched in at the start of the next.
    // False (with a log line) for an unknown scene.
    static bool LoadScene(int index, LoadMode mode = LoadMode::Single);
    static bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int index);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static std::vector<Scene*> loadedScenes();  // in load order, without the survivors' scene
    static Scene* sceneByName(std::string_view name);

    // Loads a scene file now (tests, tools): parsed, built and switched in at once.
    // Returns null (with a log line naming file, object, component and field) when refused.
    static Scene* loadFileNow(const std::string& path, LoadMode mode = LoadMode::Single, int buildIndex = -1, std::string name = "");
    static Scene* loadNow(std::string_view nameOrIndex, LoadMode mode = LoadMode::Single);
};

}  // namespace rt
