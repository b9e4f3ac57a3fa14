// Builds a scene's objects from its JSON file (format: content/FORMAT.md).
// Three passes: templates, then objects (ids collected, components created), then
// fields (references resolved by id). Any error refuses the whole file.
#include <functional>
#include <map>

#include "platform/core/engine_impl.h"
#include "platform/core/json_text.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"

namespace rt {

// Turns one JSON document into object trees inside a scene that is not running yet. makeObject
// creates objects and components but only queues their field values in pending_ and overrides_,
// because a value may refer to an object further down the file. templateFor builds a prefab on
// first use and settles its share of both queues at once, so copies carry finished values;
// buildObjects settles the rest at the end. Parentless objects go into created_ as soon as they
// exist, and a failed build deletes them through cleanup. The document must outlive the build,
// since the queues point into it.
class SceneLoader {
public:
    SceneLoader(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

    // Any error refuses the whole file, with a log line; a JSON exception included.
    bool build(const Json& doc) {
        std::string err;
        if (readGuarded(err, [&] { return buildObjects(doc); })) return true;
        // An empty err means that buildObjects returned false by itself and has already logged
        // why.
        if (!err.empty()) fail("while reading", err);
        // Some failures have cleaned up already; created_ is then empty and this second call has
        // nothing to delete.
        return cleanup();
    }

private:
    bool buildObjects(const Json& doc);
    bool cleanup() {
        // created_ holds templates as well as scene roots; for a template the erase simply finds
        // nothing.
        for (GameObject* r : created_) {
            std::erase(scene_.roots_, r);
            delete r;
        }
        created_.clear();
        // These entries point at the templates just deleted.
        scene_.prefabs_.clear();
        return false;
    }
    // The field values of one component, kept until the ids they may name are known.
    struct Pending {
        GameObject* object;
        Component* component;
        const Json* fields;
        std::map<std::string, std::map<int, GameObject*>>* ids;
    };
    // Values an object sets on its own components or on those of a child. ids belongs to the file
    // in which the override is written, as its references are meant there.
    struct Override {
        GameObject* root;
        const Json* fields;
        std::map<int, GameObject*>* ids;
    };

    GameObject* makeObject(const Json& j, GameObject* parent, bool asTemplate, std::map<int, GameObject*>& ids);
    GameObject* templateFor(const std::string& name);
    bool applyOverrides(size_t from);
    // Returns false so that a caller can log and leave in one statement. ok_ is not set back,
    // which lets later checks refuse the file even where a caller dropped the result.
    bool fail(const std::string& where, const std::string& what) {
        Log::error("scene '" + file_ + "': " + where + ": " + what);
        ok_ = false;
        return false;
    }
    static std::string where(const GameObject* o, const std::string& comp = "", const std::string& field = "") {
        std::string w = "object '" + (o ? o->path() : std::string("?")) + "'";
        if (!comp.empty()) w += ", component '" + comp + "'";
        if (!field.empty()) w += ", field '" + field + "'";
        return w;
    }

    // Turns a reference value into an object. Null with err left empty is a valid empty reference;
    // null with err set is a failure for the caller to report.
    struct Resolver final : RefResolver {
        SceneLoader* loader;
        std::map<int, GameObject*>* ids;
        GameObject* object(const Value& ref, std::string& err) override {
            if (ref.isNull()) return nullptr;
            if (ref.isObject() && ref.contains("ref")) {
                if (!ref["ref"].isInt()) { err = "\"ref\" must be an integer id"; return nullptr; }
                int id = int(ref["ref"].asInt());
                auto it = ids->find(id);
                if (it == ids->end()) { err = "dangling reference to id " + std::to_string(id); return nullptr; }
                GameObject* o = it->second;
                if (ref.contains("path")) {
                    if (!ref["path"].isString()) { err = "\"path\" must be a string"; return nullptr; }
                    // With {"ref": 7, "path": "Arm/Hand"} the id picks the starting object and the
                    // path is followed below it, which reaches children that have no id of their
                    // own.
                    o = o->transform().find(ref["path"].asString());
                    if (!o) { err = "no child '" + ref["path"].asString() + "' under id " + std::to_string(id); return nullptr; }
                }
                return o;
            }
            if (ref.isObject() && ref.contains("prefab") && ref["prefab"].isString()) {
                // This may build the template in the middle of a field pass; pending_ grows
                // meanwhile and is cut back before the call returns successfully.
                GameObject* t = loader->templateFor(ref["prefab"].asString());
                if (!t) err = "unknown prefab '" + ref["prefab"].asString() + "'";
                return t;
            }
            if (ref.isObject() && ref.contains("find") && ref["find"].isString()) {
                std::string p = ref["find"].asString();
                size_t slash = p.find('/');
                std::string root = p.substr(0, slash);
                // "Root/A/B" looks for roots called Root and the path A/B below them; when two
                // roots share the name, the second is tried if the first lacks the path. Templates
                // from the scene's prefab list are built before the scene's roots, so their fields
                // find none here.
                for (GameObject* r : loader->scene_.roots()) {
                    if (r->name != root) continue;
                    GameObject* o = slash == std::string::npos ? r : r->transform().find(p.substr(slash + 1));
                    if (o) return o;
                }
                err = "no object at path '" + p + "' in this scene";
                return nullptr;
            }
            err = "a reference is {\"ref\": id}, {\"prefab\": name}, {\"find\": path} or null, got " + ref.dump();
            return nullptr;
        }
    };

    Scene& scene_;
    std::string file_;
    bool ok_ = true;
    std::vector<Pending> pending_;
    std::vector<Override> overrides_;
    // Held by pointer so that each map keeps its address while the list grows; overrides and
    // resolvers store raw pointers to the maps.
    std::vector<std::unique_ptr<std::map<int, GameObject*>>> idSpaces_;
    const Json* prefabDefs_ = nullptr;
    std::map<int, GameObject*>* mainIds_ = nullptr;
    std::vector<std::unique_ptr<Json>> fileDocs_;  // prefab files, alive while their fields are read
    std::map<std::string, bool> building_;  // guards prefab cycles
    std::vector<GameObject*> created_;      // roots made so far, deleted on failure
};

// Returns the template of that name, building it on first use. Null with no error logged means
// that the name is unknown; makeObject and Resolver word that message themselves.
GameObject* SceneLoader::templateFor(const std::string& name) {
    if (GameObject* t = scene_.prefab(name)) return t;
    // The template is still being made and an instance inside it, directly or through other
    // prefabs, asks for it again. Going on would recurse without end.
    if (building_[name]) {
        fail("prefab '" + name + "'", "refers to itself");
        return nullptr;
    }
    // The scene's own list is searched first. The loop does not stop at a match, so of two entries
    // with one name the later counts.
    const Json* def = nullptr;
    if (prefabDefs_ && prefabDefs_->is_array())
        for (const Json& p : *prefabDefs_)
            if (p.is_object() && p.value("name", Json()) == name) def = &p;
    std::map<int, GameObject*>* ids = mainIds_;
    // Failing that, a name such as "props/lamp.json" is read as a file under the content folder.
    // The length check turns away a bare ".json".
    if (!def && name.size() > 5 && name.ends_with(".json")) {
        std::string err;
        auto parsed = readJsonFile(Engine::contentDir() + "/" + name, err);
        if (!parsed) { fail("prefab '" + name + "'", err); return nullptr; }
        fileDocs_.push_back(std::make_unique<Json>(std::move(*parsed)));
        Json& d = *fileDocs_.back();
        // The file may wrap its object in "object" or be the object itself.
        def = d.contains("object") ? &d["object"] : &d;
        idSpaces_.push_back(std::make_unique<std::map<int, GameObject*>>());
        ids = idSpaces_.back().get();  // a prefab file has ids of its own
    }
    if (!def) return nullptr;
    building_[name] = true;
    // Entries below the marks belong to outer objects still being built and must stay. With 3
    // entries waiting and 2 added by this template, the loop below handles positions 3 and 4, then
    // cuts the list back to 3.
    size_t mark = pending_.size();
    size_t overrideMark = overrides_.size();
    GameObject* t = makeObject(*def, nullptr, true, *ids);
    building_[name] = false;
    if (!t) return nullptr;
    // Listed before its fields are set, so a field that refers to this same prefab gets this
    // template instead of starting another.
    scene_.prefabs_.push_back({name, t});
    // A template's fields are set before anything copies it.
    Resolver r;
    r.loader = this;
    r.ids = ids;
    for (size_t i = mark; i < pending_.size(); ++i) {
        const Pending p = pending_[i];  // a copy: a {"prefab"} value builds a template, which grows the list
        for (auto& [k, v] : p.fields->items()) {
            const FieldInfo* f = p.component->type()->field(k);
            if (!f) { fail(where(p.object, p.component->typeName(), k), "unknown field"); return nullptr; }
            std::string e = f->set(*p.component, valueOf(v), &r);
            if (!e.empty()) { fail(where(p.object, p.component->typeName(), k), e); return nullptr; }
        }
    }
    pending_.resize(mark);
    // Overrides of instances inside the template too, or its copies would miss them.
    if (!applyOverrides(overrideMark)) return nullptr;
    return t;
}

// Instance overrides from position `from` on: "Type.field" on the instance root, or
// "Child/Path|Type.field". They leave the list once applied.
bool SceneLoader::applyOverrides(size_t from) {
    // Overrides run in the order their objects were read, parents before children, so a child's
    // own value replaces one given to it by its parent's override.
    for (size_t i = from; i < overrides_.size(); ++i) {
        Override& ov = overrides_[i];
        Resolver ir;
        ir.loader = this;
        ir.ids = ov.ids;
        for (auto& [k, v] : ov.fields->items()) {
            GameObject* target = ov.root;
            std::string key = k;
            size_t bar = key.find('|');
            // "Arm/Hand|Light.color" becomes the child path "Arm/Hand", the type "Light" and the
            // field "color". The path is cut off before the dot is sought, so a dot in a child's
            // name does not matter.
            if (bar != std::string::npos) {
                target = ov.root->transform().find(key.substr(0, bar));
                if (!target) { fail(where(ov.root), "override '" + k + "': no such child"); return false; }
                key = key.substr(bar + 1);
            }
            size_t dot = key.find('.');
            if (dot == std::string::npos) { fail(where(ov.root), "override '" + k + "' must be \"Type.field\""); return false; }
            const TypeInfo* t = Registry::find(key.substr(0, dot));
            Component* c = t ? target->GetComponent(*t) : nullptr;
            if (!c) { fail(where(target, key.substr(0, dot)), "override: no such component on the instance"); return false; }
            const FieldInfo* f = t->field(key.substr(dot + 1));
            if (!f) { fail(where(target, t->name, key.substr(dot + 1)), "unknown field"); return false; }
            std::string e = f->set(*c, valueOf(v), &ir);
            if (!e.empty()) { fail(where(target, t->name, key.substr(dot + 1)), e); return false; }
        }
    }
    overrides_.resize(from);
    return true;
}

// Makes one object with its children, or returns null once an error is logged. Keys are applied in
// the order of this code, not that of the file. On an instance they work on the fresh copy: they
// replace what the template gave it, or add components and children.
GameObject* SceneLoader::makeObject(const Json& j, GameObject* parent, bool asTemplate, std::map<int, GameObject*>& ids) {
    if (!j.is_object()) {
        fail(parent ? where(parent) : "objects", "each object must be a JSON object");
        return nullptr;
    }
    GameObject* o = nullptr;
    if (j.contains("instance")) {
        if (!j["instance"].is_string()) { fail("object", "\"instance\" must name a prefab"); return nullptr; }
        std::string pname = j["instance"].get<std::string>();
        GameObject* t = templateFor(pname);
        if (!t) {
            // templateFor logs its own failures but stays silent on an unknown name; ok_ tells the
            // two apart, so only one message appears.
            if (ok_) fail("object '" + j.value("name", pname) + "'", "unknown prefab '" + pname + "'");
            return nullptr;
        }
        o = t->cloneInto(&scene_, parent, asTemplate);
        if (!parent && !asTemplate) scene_.roots_.pop_back();  // the copy just added; re-added below in file order
    } else {
        // Put together by hand: nothing is registered or woken until the whole file is accepted.
        o = new GameObject();
        o->template_ = asTemplate;
        o->scene_ = &scene_;
        o->transform_.parent_ = parent;
        if (parent) parent->transform_.children_.push_back(o);
    }
    // Done before the checks below can fail, so cleanup also finds a half-made object. Children
    // hang on their parent and are not listed.
    if (!parent) created_.push_back(o);
    if (!parent && !asTemplate) scene_.roots_.push_back(o);

    static const char* known[] = {"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "instance", "fields", "comment"};
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* n : known) ok |= k == n;
        if (!ok) { fail(where(o), "unknown key '" + k + "'"); return nullptr; }
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) { fail(where(o), "\"name\" must be a string"); return nullptr; }
        o->name = j["name"].get<std::string>();
    } else if (o->name.empty()) {
        o->name = "GameObject";
    }
    if (j.contains("id")) {
        if (!j["id"].is_number_integer()) { fail(where(o), "\"id\" must be an integer"); return nullptr; }
        int id = j["id"].get<int>();
        // Scene objects and the prefabs in the scene's list share one set of ids, so none may
        // repeat between them; a prefab file has its own set.
        if (ids.count(id)) { fail(where(o), "duplicate id " + std::to_string(id)); return nullptr; }
        ids[id] = o;
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) { fail(where(o), "\"tag\" must be a string"); return nullptr; }
        o->tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // A number must lie from 0 to kCount - 1. A name must be known to Layers, which has the
        // names from this file's "layers" by now.
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < Layers::kCount) o->layer = l.get<int>();
        else if (l.is_string() && Layers::index(l.get<std::string>()) >= 0) o->layer = Layers::index(l.get<std::string>());
        else { fail(where(o), "unknown layer " + l.dump()); return nullptr; }
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) { fail(where(o), "\"active\" must be true or false"); return nullptr; }
        // Only the flag is set here; buildScene activates the roots once the file is accepted.
        o->activeSelf_ = j["active"].get<bool>();
    }
    std::string e;
    if (j.contains("position")) {
        Vec3 p;
        e = Codec<Vec3>::fromValue(valueOf(j["position"]), p, nullptr);
        if (!e.empty()) { fail(where(o, "", "position"), e); return nullptr; }
        // Stored only after the value was decoded without error. touch then gives the transform a
        // new stamp, without which a world pose cached earlier would still count as current;
        // rotation and scale follow the same pattern.
        o->transform_.localPos_ = p;
        o->transform_.touch();
    }
    if (j.contains("rotation")) {
        Quat q;
        e = Codec<Quat>::fromValue(valueOf(j["rotation"]), q, nullptr);
        if (!e.empty()) { fail(where(o, "", "rotation"), e); return nullptr; }
        o->transform_.localRot_ = q;
        o->transform_.touch();
    }
    if (j.contains("scale")) {
        Vec3 s;
        e = Codec<Vec3>::fromValue(valueOf(j["scale"]), s, nullptr);
        if (!e.empty()) { fail(where(o, "", "scale"), e); return nullptr; }
        o->transform_.localScale_ = s;
        o->transform_.touch();
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) { fail(where(o), "\"components\" must be a list"); return nullptr; }
        for (const Json& cj : j["components"]) {
            if (!cj.is_object() || !cj.value("type", Json()).is_string()) { fail(where(o), "each component needs a \"type\""); return nullptr; }
            std::string tn = cj["type"].get<std::string>();
            const TypeInfo* t = Registry::find(tn);
            if (!t) { fail(where(o, tn), "unknown component type"); return nullptr; }
            for (auto& [k, v] : cj.items())
                if (k != "type" && k != "enabled" && k != "fields" && k != "comment") { fail(where(o, tn), "unknown key '" + k + "'"); return nullptr; }
            auto c = Registry::create(*t);
            // The owner is set by hand because the component goes straight into the list.
            // buildScene registers what hangs under the scene's roots, which leaves templates out.
            c->owner_ = o;
            if (cj.contains("enabled")) {
                if (!cj["enabled"].is_boolean()) { fail(where(o, tn), "\"enabled\" must be true or false"); return nullptr; }
                c->enabled_ = cj["enabled"].get<bool>();
            }
            Component* raw = c.get();
            o->components_.push_back(std::move(c));
            if (cj.contains("fields")) {
                if (!cj["fields"].is_object()) { fail(where(o, tn), "\"fields\" must be an object"); return nullptr; }
                // Queued rather than set, as a value may name an id that has not been read yet.
                pending_.push_back({o, raw, &cj["fields"], nullptr});
            }
        }
    }
    if (j.contains("fields")) {
        if (!j["fields"].is_object()) { fail(where(o), "\"fields\" must be an object"); return nullptr; }
        // Plain objects may have these too, not just instances.
        overrides_.push_back({o, &j["fields"], &ids});
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) { fail(where(o), "\"children\" must be a list"); return nullptr; }
        for (const Json& cj : j["children"])
            if (!makeObject(cj, o, asTemplate, ids)) return nullptr;
    }
    return o;
}

bool SceneLoader::buildObjects(const Json& doc) {
    for (auto& [k, v] : doc.items())
        if (k != "name" && k != "objects" && k != "prefabs" && k != "comment" && k != "layers") return fail("top level", "unknown key '" + k + "'");
    // Layer names are set before any object is made, because an object's "layer" may be given by
    // name.
    if (doc.contains("layers")) {
        if (!doc["layers"].is_object()) return fail("layers", "must map indices to names");
        for (auto& [k, v] : doc["layers"].items()) {
            int i = -1;
            // A key that is no number throws and leaves i at -1, which the range check refuses.
            try { i = std::stoi(k); } catch (...) {}
            if (i < 0 || i >= Layers::kCount || !v.is_string()) return fail("layers", "bad entry '" + k + "'");
            Layers::setName(i, v.get<std::string>());
        }
    }
    // The map keeps its address when its pointer moves into idSpaces_, so ids and mainIds_ stay
    // valid throughout the build.
    auto space = std::make_unique<std::map<int, GameObject*>>();
    auto& ids = *space;
    mainIds_ = space.get();
    idSpaces_.push_back(std::move(space));
    if (doc.contains("prefabs")) {
        if (!doc["prefabs"].is_array()) return fail("prefabs", "must be a list of objects");
        // Set before the first template is built, so a prefab may use one listed after it:
        // templateFor builds that one early, and the loop below then finds it ready.
        prefabDefs_ = &doc["prefabs"];
    }
    // Templates first: instances below copy them, fields and all.
    if (prefabDefs_) {
        for (const Json& p : *prefabDefs_) {
            if (!p.is_object() || !p.value("name", Json()).is_string()) { fail("prefabs", "each prefab needs a \"name\""); return cleanup(); }
            if (!templateFor(p["name"].get<std::string>())) return cleanup();
        }
    }
    if (doc.contains("objects")) {
        if (!doc["objects"].is_array()) { fail("objects", "must be a list"); return cleanup(); }
        for (const Json& oj : doc["objects"])
            if (!makeObject(oj, nullptr, false, ids)) return cleanup();
    }
    if (!ok_) return cleanup();
    Resolver r;
    r.loader = this;
    r.ids = &ids;
    // The ids of all scene objects are known by now, so references to later objects resolve.
    // Templates have removed their own entries, which leaves those of the scene's objects.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const Pending p = pending_[i];  // a copy: a {"prefab"} value builds a template, which grows the list
        for (auto& [k, v] : p.fields->items()) {
            const FieldInfo* f = p.component->type()->field(k);
            if (!f) { fail(where(p.object, p.component->typeName(), k), "unknown field"); return cleanup(); }
            std::string e = f->set(*p.component, valueOf(v), &r);
            if (!e.empty()) { fail(where(p.object, p.component->typeName(), k), e); return cleanup(); }
        }
    }
    // Instance overrides: "Type.field" on the instance root, or "Child/Path|Type.field".
    if (!applyOverrides(0)) return cleanup();
    if (!ok_) return cleanup();
    return true;
}

// On false the scene keeps none of the roots or templates made here, and the reason is in the log.
bool buildSceneObjects(Scene& scene, const nlohmann::json& doc, const std::string& file) {
    SceneLoader loader(scene, file);
    return loader.build(doc);
}

}  // namespace rt
