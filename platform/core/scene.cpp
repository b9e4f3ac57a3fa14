// Scene management: the build list, load requests, switching in, additive loads, unloading.
#include "platform/core/scene.h"

#include <algorithm>
#include <charconv>

#include "platform/core/engine_impl.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace rt {

namespace {
// Turns requests that may come at any moment into scene changes made at two fixed steps. Requests
// only append to queues in Engine::Impl. processLoads empties these, unloads first, and builds
// synchronous loads on the spot, while asynchronous ones are parsed and left in prepared until
// switchInPrepared builds them. Both ways, and the immediate loads, meet in buildScene, which
// builds the new scene apart, unloads the old ones only once that has worked, then registers and
// wakes the objects.
std::vector<BuildEntry>& buildListStore() {
    static std::vector<BuildEntry> list;
    return list;
}

// Leaves out untouched on failure and logs the reason, so callers need no log line of their own.
bool readSceneFile(const std::string& path, nlohmann::json& out) {
    std::string err;
    auto doc = readJsonFile(path, err);
    if (!doc) {
        Log::error("scene: " + err);
        return false;
    }
    if (!doc->is_object()) {
        Log::error("scene: '" + path + "' must hold a JSON object");
        return false;
    }
    out = std::move(*doc);
    return true;
}

std::string fullPath(const std::string& file) {
    // A path starting with '/' is taken as it is; "scenes/a.json" becomes the content folder plus
    // "/scenes/a.json".
    if (!file.empty() && file.front() == '/') return file;
    return Engine::contentDir() + "/" + file;
}
}  // namespace

// Reads gone_ through each pointer, so it has to run before the destroyed roots are freed. The
// counter spares the walk when nothing was destroyed.
void Scene::sweepRoots() const {
    if (staleRoots_ == 0) return;
    std::erase_if(roots_, [](const GameObject* o) { return o->gone_; });
    staleRoots_ = 0;
}

GameObject* Scene::prefab(std::string_view n) const {
    for (auto& [name, p] : prefabs_)
        if (name == n) return p;
    return nullptr;
}

bool SceneManager::loadBuildList(const std::string& contentDir) {
    nlohmann::json doc;
    std::string path = contentDir + "/build.json";
    if (!readSceneFile(path, doc)) return false;
    // Entries gather in a local list that replaces the current one only when all are valid; an
    // error halfway leaves the old build list in force.
    std::vector<BuildEntry> list;
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::error("scene: '" + path + "' has no \"scenes\" array");
        return false;
    }
    for (auto& s : doc["scenes"]) {
        // A missing key yields a null value here, which fails its type check just as a wrong type
        // does.
        if (!s.is_object() || !s.value("index", nlohmann::json()).is_number_integer() || !s.value("name", nlohmann::json()).is_string() ||
            !s.value("file", nlohmann::json()).is_string()) {
            Log::error("scene: '" + path + "': each entry needs \"index\", \"name\" and \"file\"");
            return false;
        }
        list.push_back({s["index"].get<int>(), s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
    setBuildList(std::move(list));
    return true;
}

// Pointers handed out by entry() point into the replaced list, so they must not be kept across
// this call.
void SceneManager::setBuildList(std::vector<BuildEntry> list) { buildListStore() = std::move(list); }
const std::vector<BuildEntry>& SceneManager::buildList() { return buildListStore(); }

// With two entries of one index the first in the list wins.
const BuildEntry* SceneManager::entry(int index) {
    for (auto& e : buildListStore())
        if (e.index == index) return &e;
    return nullptr;
}

const BuildEntry* SceneManager::entry(std::string_view name) {
    for (auto& e : buildListStore())
        if (e.name == name) return &e;
    return nullptr;
}

// Queues a load and returns its operation, or null for an unknown scene; nothing is read or built
// yet.
static std::shared_ptr<AsyncOperation> request(const BuildEntry* be, std::string what, LoadMode mode, bool async) {
    if (!be) {
        Log::error("scene: no scene " + what + " in the build list");
        return nullptr;
    }
    Engine::Impl& e = Engine::impl();
    // A second request while a switch is on its way (a double click on a scene-loading
    // button, a key held over it) would load twice: the first one stands.
    for (auto* list : {&e.requested, &e.prepared})
        for (const Engine::Impl::Load& p : *list)
            if (p.mode == LoadMode::Single || p.entry.name == be->name) {
                // A waiting Single load turns down any further request, a waiting Additive one
                // only those for the same scene. With A waiting as Additive, B is still queued,
                // but a second A gets the operation of the first.
                Log::debug("scene: '" + be->name + "' requested while '" + p.entry.name + "' is on its way; ignored");
                return p.op;
            }
    Engine::Impl::Load l;
    // A copy, so the request outlives a build list that is replaced before it is processed.
    l.entry = *be;
    l.mode = mode;
    l.async = async;
    l.op = std::make_shared<AsyncOperation>();
    e.requested.push_back(l);
    return l.op;
}

// True also when the request was ignored in favour of a waiting one, because that one's operation
// comes back.
bool SceneManager::LoadScene(int index, LoadMode mode) {
    return request(entry(index), "with build index " + std::to_string(index), mode, false) != nullptr;
}
bool SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    return request(entry(name), "named '" + std::string(name) + "'", mode, false) != nullptr;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index, LoadMode mode) {
    return request(entry(index), "with build index " + std::to_string(index), mode, true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    return request(entry(name), "named '" + std::string(name) + "'", mode, true);
}

// The name is looked up only when the unload is processed, so a scene that is not loaded still
// gets an operation, which then ends with a warning.
static std::shared_ptr<AsyncOperation> requestUnload(std::string name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::impl().unloads.push_back({std::move(name), op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int index) {
    const BuildEntry* be = entry(index);
    if (!be) {
        Log::error("scene: cannot unload build index " + std::to_string(index) + ": not in the build list");
        return nullptr;
    }
    return requestUnload(be->name);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) { return requestUnload(std::string(name)); }

Scene* SceneManager::GetActiveScene() {
    Engine::Impl& e = Engine::impl();
    return e.active ? e.active : e.defaultScene();
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out;
    for (auto& s : Engine::impl().scenes) out.push_back(s.get());
    return out;
}

Scene* SceneManager::sceneByName(std::string_view name) {
    for (auto& s : Engine::impl().scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

// ---- switching ------------------------------------------------------------------

void Engine::Impl::unloadScene(Scene* s) {
    // Systems are told first, while the scene's remaining objects still exist.
    for (System* sys : systems) sys->sceneUnloading(*s);
    s->unloading_ = true;
    // Calls and sequences of the scene's components die with their objects.
    beginDestruction();
    // The sweep keeps the loop from starting on a root destroyed earlier. The loop relies on
    // destroyNow taking each root out of roots_, or it would not end.
    for (s->sweepRoots(); !s->roots_.empty();) destroyNow(s->roots_.back());
    // Templates are not among the roots, so they are destroyed separately.
    for (auto& [n, p] : s->prefabs_) destroyNow(p);
    s->prefabs_.clear();
    std::erase(staleScenes, s);  // its roots are all gone (the scene itself goes below)
    endDestruction();
    s->loaded_ = false;
    // Asked before the erase, which frees the scene.
    bool wasActive = active == s;
    std::erase_if(scenes, [s](const std::unique_ptr<Scene>& p) { return p.get() == s; });
    if (wasActive) active = scenes.empty() ? nullptr : scenes.back().get();
}

Scene* Engine::Impl::buildScene(const BuildEntry& be, const nlohmann::json& doc, LoadMode mode) {
    auto scene = std::make_unique<Scene>();
    scene->name = be.name;
    scene->buildIndex = be.index;
    scene->file = be.file;
    // Build into a detached scene first, so a refused file leaves the running game as it was.
    if (!buildSceneObjects(*scene, doc, be.file)) {
        Log::error("scene: '" + be.file + "' refused; staying in the current scene");
        return nullptr;
    }
    // The loaded scenes go only now that the new one stands, newest first; unloadScene takes its
    // scene off the list, which ends the loop.
    if (mode == LoadMode::Single) {
        while (!scenes.empty()) unloadScene(scenes.back().get());
    }
    Scene* raw = scene.get();
    raw->loaded_ = true;
    scenes.push_back(std::move(scene));
    // Room for what a busy mission schedules at once, so steady frames never grow these.
    calls.reserve(std::max<size_t>(calls.capacity(), 1024));
    deferredCalls.reserve(std::max<size_t>(deferredCalls.capacity(), 64));
    seqs.reserve(std::max<size_t>(seqs.capacity(), 256));
    startQueue.reserve(std::max<size_t>(startQueue.capacity(), 256));
    // Set before any object wakes, so code run by a Single load's waking sees the new scene as
    // active. An additive load takes over only when no scene was active.
    if (mode == LoadMode::Single || !active) active = raw;
    // Register and wake the new objects, roots in file order.
    std::function<void(GameObject*)> reg = [&](GameObject* o) {
        for (auto& c : o->components_) registerComponent(c.get());
        for (GameObject* ch : o->transform_.children_) reg(ch);
    };
    // All components are registered before the first root wakes, so an early root does not run
    // ahead of the registration of later ones.
    for (GameObject* r : raw->roots_) reg(r);
    // A copy, because waking an object may change the scene's root list, and that would break a
    // loop over roots_ itself.
    std::vector<GameObject*> roots = raw->roots_;
    for (GameObject* r : roots) {
        ObjectRef<GameObject> alive(r);
        if (alive && r->activeSelf_ && !r->activeInHierarchy_) activateTree(r);
    }
    Log::info("scene: loaded '" + raw->name + "' (build index " + std::to_string(raw->buildIndex) + ")");
    return raw;
}

// Unloads come before loads, so a scene can be unloaded and loaded afresh in one call.
void Engine::Impl::processLoads() {
    for (auto& [name, op] : unloads) {
        Scene* s = SceneManager::sceneByName(name);
        if (!s) Log::warning("scene: cannot unload '" + name + "': not loaded");
        else unloadScene(s);
        op->isDone = true;
        op->progress = 1;
    }
    unloads.clear();
    // Taken out first: a request made while these are being built lands in the emptied queue and
    // waits for the next call instead of disturbing the loop.
    auto reqs = std::move(requested);
    requested.clear();
    for (auto& l : reqs) {
        nlohmann::json doc;
        if (!readSceneFile(fullPath(l.entry.file), doc)) {
            // The request is over with progress still at 0, and the current scene stays.
            l.op->isDone = true;
            continue;
        }
        if (l.async) {
            l.doc = std::move(doc);
            l.parsed = true;
            // Parsed but not built, so progress rests at 0.9 until switchInPrepared finishes the
            // load.
            l.op->progress = 0.9f;
            prepared.push_back(std::move(l));
        } else {
            buildScene(l.entry, doc, l.mode);
            // Done means that the request is over; a file refused by buildScene ends here too.
            l.op->isDone = true;
            l.op->progress = 1;
        }
    }
}

void Engine::Impl::switchInPrepared() {
    auto ready = std::move(prepared);
    prepared.clear();
    for (auto& l : ready) {
        buildScene(l.entry, l.doc, l.mode);
        l.op->isDone = true;
        l.op->progress = 1;
    }
}

Scene* SceneManager::loadFileNow(const std::string& path, LoadMode mode, int buildIndex, std::string name) {
    nlohmann::json doc;
    if (!readSceneFile(path, doc)) return nullptr;
    // The name falls back from the argument to the document's "name", then to the path.
    if (name.empty()) name = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : path;
    BuildEntry be{buildIndex, name, path};
    return Engine::impl().buildScene(be, doc, mode);
}

Scene* SceneManager::loadNow(std::string_view nameOrIndex, LoadMode mode) {
    const BuildEntry* be = entry(nameOrIndex);
    int index = 0;
    auto [end, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    // A name match comes first, so a scene called "2" beats build index 2. The whole text must be
    // a number: "3" is tried as an index, "3a" is not, because parsing stops before its end.
    if (!be && ec == std::errc() && end == nameOrIndex.data() + nameOrIndex.size()) be = entry(index);
    if (!be) {
        Log::error("scene: no scene '" + std::string(nameOrIndex) + "' in the build list");
        return nullptr;
    }
    nlohmann::json doc;
    if (!readSceneFile(fullPath(be->file), doc)) return nullptr;
    return Engine::impl().buildScene(*be, doc, mode);
}

}  // namespace rt
