// The driver's commands, one function each, on top of the engine's registry, scenes, store
// and log, and the table that names them (the protocol's reference).
#include "app/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/value_json.h"
#include "platform/kits/CharacterMotor.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/Navigation.h"

namespace rt::app {

using Json = nlohmann::json;

namespace {

// Thrown by failWith and caught in Driver::handle, which sends the text back as "error". It does
// not derive from std::exception, so it misses the second catch there and its text goes out
// without the "bad request: " prefix.
struct Failure {
    std::string text;
};
// Being noreturn, it lets the helpers below use a checked pointer or optional straight after the
// test, and lets fieldFor end without a return.
[[noreturn]] void failWith(std::string text) { throw Failure{std::move(text)}; }

// References in driver values are object paths ("UiCanvas/UIPanel/DeafeatEnemy") or null.
struct PathResolver final : RefResolver {
    // A null result has two meanings: a null reference was given, or the lookup failed. Only err
    // tells them apart, so it is left untouched for null and filled in the other two cases.
    GameObject* object(const Value& ref, std::string& err) override {
        if (ref.isNull()) return nullptr;
        if (!ref.isString()) { err = "a reference is an object path or null"; return nullptr; }
        GameObject* o = GameObject::FindAny(ref.asString());
        if (!o) err = "no object at path '" + ref.asString() + "'";
        return o;
    }
};

// An optional key that is absent gives "", which the caller cannot tell from an empty string that
// was sent. A key that is present with the wrong type fails even when it is optional. The contains
// test must come first, because indexing a const Json by a missing key is not allowed.
std::string str(const Json& req, const char* key, bool required = true) {
    if (!req.contains(key)) {
        if (required) failWith(std::string("missing \"") + key + "\"");
        return {};
    }
    if (!req[key].is_string()) failWith(std::string("\"") + key + "\" must be a string");
    return req[key].get<std::string>();
}

// The result is not null: an unknown path leaves by the exception. Some commands call this for
// that check alone and drop the result.
GameObject* objectAt(const std::string& path) {
    GameObject* o = GameObject::FindAny(path);
    if (!o) failWith("no object at path '" + path + "'");
    return o;
}

const TypeInfo& typeNamed(const std::string& name) {
    const TypeInfo* t = Registry::find(name);
    if (!t) failWith("unknown component type '" + name + "'");
    return *t;
}

// Depth first, a parent before its children, through the loaded scenes in their order; the first
// match ends the search. With several carriers the answer thus depends on the hierarchy's order,
// and a request that needs a certain one must give "path".
Component* firstActiveWith(const TypeInfo& t) {
    Component* found = nullptr;
    // A std::function, since the lambda has to call itself by name. It returns true to unwind the
    // whole recursion as soon as found is set.
    std::function<bool(GameObject*)> walk = [&](GameObject* o) {
        if (o->activeInHierarchy())
            if (Component* c = o->GetComponent(t)) { found = c; return true; }
        for (GameObject* ch : o->transform().children())
            if (walk(ch)) return true;
        return false;
    };
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* r : s->roots())
            if (walk(r)) return found;
    // Reached only when no walk succeeded, so found is still null here and componentFor turns that
    // into an error.
    return found;
}

// The component a get/set/call names: on the object at "path", or the first active carrier.
Component& componentFor(const Json& req) {
    // The type is looked up before the path, so with both wrong the reply names the component
    // type.
    const TypeInfo& t = typeNamed(str(req, "component"));
    // Once a path is given there is no falling back to another carrier: a missing object or
    // component is an error.
    if (req.contains("path")) {
        GameObject* o = objectAt(str(req, "path"));
        Component* c = o->GetComponent(t);
        if (!c) failWith("object '" + o->path() + "' has no component " + t.name);
        return *c;
    }
    Component* c = firstActiveWith(t);
    if (!c) failWith("no active object carries " + t.name);
    return *c;
}

// A field named in the request, or the component's own value: a label's text, an
// image's fill amount, a slider's value.
const FieldInfo& fieldFor(const Component& c, const Json& req) {
    // A field that is named but unknown fails here and does not fall through to the default fields
    // below.
    if (req.contains("field")) {
        std::string f = str(req, "field");
        const FieldInfo* fi = c.type()->field(f);
        if (!fi) failWith(std::string(c.typeName()) + " has no field '" + f + "'");
        return *fi;
    }
    // The order decides when a component has more than one of these: with both "text" and "value",
    // "text" is taken. The same choice serves get and set, so a set without "field" writes what a
    // get without it reads.
    for (const char* n : {"text", "fillAmount", "value"})
        if (const FieldInfo* fi = c.type()->field(n)) return *fi;
    failWith("missing \"field\"");
}

// The clock fields shared by step, run and time. The callers merge them in with update, which
// keeps the "ok" already in the reply.
Json timeFields() {
    return {{"frame", Time::frameCount()}, {"time", Time::time()}, {"unscaledTime", Time::unscaledTime()}, {"timeScale", Time::timeScale()}};
}

// The value holds either a 32-bit integer or a string; if it is not the integer, std::get takes
// the string.
Json prefValue(const PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    return std::get<std::string>(v);
}

// What a command works on: the game's hooks, the frame time, and whether the run is over.
struct Session {
    // Hooks may be unset, so a command tests the one it needs before calling it. Those that return
    // a string report failure by it, and an empty string means success.
    DriverHooks& hooks;
    float frameTime;
    // Refers to the driver's own done_, so setting it in a command ends the loop in Driver::serve.
    bool& done;
};

// A command gets a reply that already holds "ok": true and only adds to it. To fail it calls
// failWith, and whatever it had added by then is dropped.
struct Command {
    const char* name;
    void (*run)(Session&, const Json& req, Json& reply);
    const char* request;  // the fields beyond "cmd" ("" for none)
    const char* reply;    // what the reply holds beyond "ok"
};

void cmdHello(Session&, const Json&, Json& reply) {
    reply["protocol"] = 1;
    reply["game"] = "Riot Titan";
}

void cmdLoad(Session& d, const Json& req, Json& reply) {
    bool ok = false;
    std::string want;
    // "scene" wins when both keys are sent; "index" is then not looked at.
    if (req.contains("scene")) {
        want = str(req, "scene");
        ok = SceneManager::LoadScene(want);
    } else if (req.contains("index")) {
        // jsonWhole gives an empty optional for a value it refuses, and the lookup is then
        // skipped. A bad number and an index outside the build list so end in the same error.
        auto index = jsonWhole(req["index"], 0, INT32_MAX);
        const BuildEntry* be = index ? SceneManager::entry(int(*index)) : nullptr;
        if (!be) failWith("\"index\" must be a build index in the build list, got " + req["index"].dump());
        // The name is kept in this branch too, because the check after the first frame compares
        // names.
        want = be->name;
        ok = SceneManager::LoadScene(be->index);
    } else {
        failWith("load needs \"scene\" or \"index\"");
    }
    if (!ok) failWith("no such scene in the build list");
    // The mark is taken just before the frame that makes the switch, so a refusal quotes an error
    // logged during that frame and not an older one.
    uint64_t logMark = Log::nextSeq();
    // LoadScene's answer alone does not prove the switch: the scene becomes active during this
    // frame, and so the check comes after it.
    d.hooks.frame(d.frameTime);
    Scene* s = SceneManager::GetActiveScene();
    if (!s || s->name != want) {
        std::string why = "scene '" + want + "' was refused";
        // Only the first error since the mark is added to the reason; later ones stay in the log
        // for the log command.
        for (auto& l : Log::since(logMark))
            if (l.level == LogLevel::Error) { why += ": " + l.text; break; }
        failWith(why);
    }
    d.hooks.frame(d.frameTime);  // the scene's own first frame: its start steps have run
    // That frame may have switched the scene out for another (a duel entry leads on at
    // once) and freed it: the reply names whatever is active now.
    s = SceneManager::GetActiveScene();
    if (!s) failWith("scene '" + want + "' left no scene active");
    reply["scene"] = s->name;
    reply["index"] = s->buildIndex;
}

void cmdScene(Session&, const Json&, Json& reply) {
    Scene* s = SceneManager::GetActiveScene();
    // With no active scene the reply still succeeds, with an empty name and index -1.
    reply["scene"] = s ? s->name : "";
    reply["index"] = s ? s->buildIndex : -1;
    Json loaded = Json::array();
    for (Scene* l : SceneManager::loadedScenes()) loaded.push_back(l->name);
    reply["loaded"] = loaded;
}

void cmdStep(Session& d, const Json& req, Json& reply) {
    long n = 1;
    if (req.contains("frames")) {
        // Zero is allowed: no frame runs and the reply just gives the clock. Without "frames" one
        // frame runs.
        auto f = jsonWhole(req["frames"], 0, Driver::kMaxStepFrames);
        if (!f) failWith("\"frames\" must be a whole number from 0 to " + std::to_string(Driver::kMaxStepFrames));
        n = long(*f);
    }
    for (long i = 0; i < n; ++i) d.hooks.frame(d.frameTime);
    reply.update(timeFields());
}

void cmdRun(Session& d, const Json& req, Json& reply) {
    // The tests run left to right, so the number is read only once it is known to exist and to be
    // one. Writing !(x >= 0) rather than x < 0 refuses NaN as well.
    if (!req.contains("seconds") || !req["seconds"].is_number() || !(req["seconds"].get<double>() >= 0) ||
        req["seconds"].get<double>() > Driver::kMaxRunSeconds)
        failWith("\"seconds\" must be a number from 0 to " + std::to_string(int(Driver::kMaxRunSeconds)));
    // Unscaled time is used so that a time scale of 0, as in a paused game, does not keep the loop
    // from ending. The loop's 1e-6 s margin absorbs rounding: ten steps of 0.1 add up to
    // 0.9999999999999999, which without it would cost an eleventh frame. Only whole frames run, so
    // the end may lie up to about a frame past the target.
    double target = Time::unscaledTime() + req["seconds"].get<double>();
    while (Time::unscaledTime() < target - 1e-6) d.hooks.frame(d.frameTime);
    reply.update(timeFields());
}

void cmdTime(Session&, const Json&, Json& reply) {
    reply.update(timeFields());
}

void cmdFind(Session&, const Json& req, Json& reply) {
    GameObject* o = objectAt(str(req, "path"));
    Vec3 p = o->transform().position();
    Json comps = Json::array(), kids = Json::array();
    for (auto& c : o->components()) comps.push_back(c->typeName());
    for (GameObject* ch : o->transform().children()) kids.push_back(ch->name);
    reply["name"] = o->name;
    reply["tag"] = o->tag;
    // A layer with a name is given as a string, one without as its number, so a client must accept
    // both types.
    reply["layer"] = Layers::name(o->layer).empty() ? Json(o->layer) : Json(Layers::name(o->layer));
    reply["activeSelf"] = o->activeSelf();
    reply["activeInHierarchy"] = o->activeInHierarchy();
    reply["position"] = {p.x, p.y, p.z};
    reply["components"] = comps;
    reply["children"] = kids;
}

void cmdPlace(Session&, const Json& req, Json&) {
    // QA's shortcut to a spot: the object's world position, at once (a character's
    // motor finds the ground again on its next move).
    GameObject* o = objectAt(str(req, "path"));
    // A missing position becomes a null Json, which the array test below refuses along with a
    // malformed one.
    const Json& p = req.contains("position") ? req["position"] : Json();
    // The size is tested before the elements are indexed; reading p[2] of a shorter const array
    // would be out of bounds.
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
        failWith("\"position\" must be [x, y, z]");
    const Vec3 to{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    // Checked after narrowing to float: 1e39 is finite as a JSON double but too large for a float.
    // The test comes before the move, so a refused position leaves the object where it was.
    if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.z)) failWith("\"position\" must be finite");
    if (auto* motor = o->GetComponent<CharacterMotor>()) motor->teleport(to);
    else o->transform().setPosition(to);
}

void cmdGet(Session&, const Json& req, Json& reply) {
    Component& c = componentFor(req);
    // The lookup of component and field is the same as in cmdSet, so one request's "component",
    // "path" and "field" work for both.
    reply["value"] = jsonOf(fieldFor(c, req).get(c));
}

void cmdSet(Session&, const Json& req, Json&) {
    Component& c = componentFor(req);
    // The test is for the key, not for null: an explicit null has to get through, as PathResolver
    // takes it for a reference to nothing.
    if (!req.contains("value")) failWith("missing \"value\"");
    PathResolver r;
    // The resolver lets a field that refers to an object be set from a path string. A value the
    // field refuses comes back as text, and an empty string means it was set.
    std::string err = fieldFor(c, req).set(c, valueOf(req["value"]), &r);
    if (!err.empty()) failWith(err);
}

void cmdCall(Session&, const Json& req, Json&) {
    Component& c = componentFor(req);
    PathResolver r;
    // Absent "args" count as an empty list, so a method without arguments can be called by name
    // alone.
    std::string err = callHandler(c, str(req, "method"), valueOf(req.value("args", Json::array())), &r);
    if (!err.empty()) failWith(err);
}

void cmdTap(Session& d, const Json& req, Json&) {
    std::string path = str(req, "path");
    // Called only for its failure: an unknown path gets the usual error before the hook is tried.
    objectAt(path);
    if (!d.hooks.tap) failWith("tap: no user interface in this build");
    std::string err = d.hooks.tap(path);
    if (!err.empty()) failWith(err);
}

void cmdStatic(Session&, const Json& req, Json& reply) {
    std::string name = str(req, "name");
    const StaticInfo* s = Registry::findStatic(name);
    if (!s) failWith("unknown class-wide field '" + name + "'");
    // The write branch comes before the secret test, so a secret can be set. A write adds nothing
    // to the reply, so the value is not echoed back.
    if (req.contains("value")) {
        PathResolver r;
        std::string err = s->set(valueOf(req["value"]), &r);
        if (!err.empty()) failWith(err);
    } else if (s->secret) {
        // This refusal sits before the only place where the value is read into a reply; the
        // message holds the field's name, not its value.
        failWith("'" + name + "' is a secret: it can be set but is never shown");
    } else {
        reply["value"] = jsonOf(s->get());
    }
}

void cmdPrefs(Session&, const Json& req, Json& reply) {
    // Three uses, told apart by which keys are present: no "key" lists the whole store, "key"
    // alone reads one value, and "key" with "value" writes it. A "value" without "key" is ignored
    // and gives the list.
    if (!req.contains("key")) {
        Json values = Json::object();
        for (auto& [k, v] : Prefs::all()) values[k] = prefValue(v);
        reply["values"] = values;
    } else {
        std::string key = str(req, "key");
        if (req.contains("value")) {
            const Json& v = req["value"];
            bool kept = false;
            // The is_number_integer test keeps a JSON float such as 5.0 out, so it ends in the
            // type error instead of being stored as 5. An integer beyond 32 bits, such as
            // 3000000000, gives an empty optional, is no string either, and ends there too.
            if (auto i = v.is_number_integer() ? jsonWhole(v, INT32_MIN, INT32_MAX) : std::nullopt) kept = Prefs::SetInt(key, int32_t(*i));
            else if (v.is_string()) kept = Prefs::SetString(key, v.get<std::string>());
            else failWith("a stored value is a 32-bit integer or a string");
            // The value is seen by reads this run either way; the reply says whether it lasts.
            if (!kept) failWith("not saved: " + Prefs::lastError());
        } else {
            // An absent key is not a failure: it reads as null, which no stored value does, since
            // those are integers or strings.
            auto v = Prefs::Find(key);
            reply["value"] = v ? prefValue(*v) : Json(nullptr);
        }
    }
}

void cmdLog(Session&, const Json& req, Json& reply) {
    uint64_t since = 0;
    if (req.contains("since")) {
        // Two tests because the library stores whole numbers in two ways: parsed text gives
        // unsigned for 0 and up, while a request built in code from an int is signed. The unsigned
        // test comes first, as a value above the int64 range would turn negative in the second.
        if (!req["since"].is_number_unsigned() && !(req["since"].is_number_integer() && req["since"].get<int64_t>() >= 0))
            failWith("\"since\" must be a whole number >= 0");
        since = req["since"].get<uint64_t>();
    }
    Json lines = Json::array();
    for (auto& l : Log::since(since)) lines.push_back(l.text);
    reply["lines"] = lines;
    // The number to send as "since" next time, so that repeated calls carry on where this one
    // stopped. It is returned even when there were no lines.
    reply["next"] = Log::nextSeq();
}

void cmdKey(Session& d, const Json& req, Json&) {
    std::string key = str(req, "key");
    std::string action = req.contains("action") ? str(req, "action") : "press";
    // The action is checked before the hook, so a misspelt one is reported as such even in a build
    // without input.
    if (action != "down" && action != "up" && action != "press") failWith("\"action\" is down, up or press");
    if (!d.hooks.key) failWith("key: no input in this build");
    std::string err = d.hooks.key(key, action);
    if (!err.empty()) failWith(err);
}

void cmdAxis(Session& d, const Json& req, Json&) {
    std::string name = str(req, "name");
    // A missing value and one that is not a number both end as an empty optional and share one
    // error.
    auto value = req.contains("value") ? jsonFloat(req["value"]) : std::nullopt;
    if (!value) failWith("\"value\" must be a number");
    if (!d.hooks.axis) failWith("axis: no input in this build");
    std::string err = d.hooks.axis(name, *value);
    if (!err.empty()) failWith(err);
}

void cmdScreenshot(Session& d, const Json& req, Json& reply) {
    std::string path = str(req, "path");
    if (!d.hooks.screenshot) failWith("screenshot needs the windowed game (--windowed)");
    std::string err = d.hooks.screenshot(path);
    if (!err.empty()) failWith(err);
    // Set only after the hook has reported success, so a reply with "path" means the hook accepted
    // the request.
    reply["path"] = path;
}

void cmdClick(Session& d, const Json& req, Json&) {
    auto x = req.contains("x") ? jsonFloat(req["x"]) : std::nullopt, y = req.contains("y") ? jsonFloat(req["y"]) : std::nullopt;
    // The default of 1 holds only when "button" is absent. One that is sent but not a whole number
    // from 1 to 5 gives an empty optional and fails below, rather than turning into a click with
    // button 1.
    auto button = req.contains("button") ? jsonWhole(req["button"], 1, 5) : std::optional<int64_t>(1);
    if (!x || !y) failWith("click needs \"x\" and \"y\" in window pixels");
    if (!button) failWith("\"button\" is 1 to 5");
    if (!d.hooks.click) failWith("click: no user interface in this build");
    std::string err = d.hooks.click(*x, *y, int(*button));
    if (!err.empty()) failWith(err);
}

void cmdRect(Session& d, const Json& req, Json& reply) {
    std::string path = str(req, "path");
    objectAt(path);
    if (!d.hooks.rect) failWith("rect: no user interface in this build");
    // Left unset here and filled by the hook as x, y, width, height. It is read only after the
    // error test, since a failing hook need not have written it.
    float r[4];
    std::string err = d.hooks.rect(path, r);
    if (!err.empty()) failWith(err);
    reply["rect"] = {r[0], r[1], r[2], r[3]};
}

void cmdResize(Session& d, const Json& req, Json&) {
    // The range check also makes the later narrowing to int lossless.
    auto w = req.contains("width") ? jsonWhole(req["width"], 1, 16384) : std::nullopt;
    auto h = req.contains("height") ? jsonWhole(req["height"], 1, 16384) : std::nullopt;
    if (!w || !h) failWith("resize needs whole \"width\" and \"height\" from 1 to 16384");
    if (!d.hooks.resize) failWith("resize needs the windowed game (--windowed)");
    std::string err = d.hooks.resize(int(*w), int(*h));
    if (!err.empty()) failWith(err);
}

void cmdLayout(Session&, const Json& req, Json& reply) {
    // Faults at each size asked for (default: the window's), without resizing anything.
    Json sizes = req.contains("sizes") ? req["sizes"] : Json::array({Json::array({Canvas::screenWidth(), Canvas::screenHeight()})});
    // The cap bounds the work, as each size gets a layout check of its own. An empty list is
    // accepted and gives no faults, but still the hidden panels.
    if (!sizes.is_array() || sizes.size() > 64) failWith("\"sizes\" must be a list of at most 64 [width, height]");
    Json faults = Json::array();
    for (const Json& sz : sizes) {
        // The shape is tested before the elements are read, so an entry like 5 or [800] becomes an
        // empty optional and meets the error below.
        auto w = sz.is_array() && sz.size() == 2 ? jsonWhole(sz[0], 1, 16384) : std::nullopt;
        auto h = sz.is_array() && sz.size() == 2 ? jsonWhole(sz[1], 1, 16384) : std::nullopt;
        // One bad size fails the whole command, and the faults already gathered for earlier sizes
        // are not sent.
        if (!w || !h) failWith("each size is [width, height], whole numbers from 1 to 16384");
        const int width = int(*w), height = int(*h);
        for (const LayoutFault& f : checkLayout(width, height))
            faults.push_back({{"size", {width, height}}, {"kind", f.kind}, {"a", f.a}, {"b", f.b}, {"rectA", {f.ra.x, f.ra.y, f.ra.w, f.ra.h}},
                              {"rectB", {f.rb.x, f.rb.y, f.rb.w, f.rb.h}}, {"text", f.text}});
    }
    Json panels = Json::array();
    // Asked once, outside the loop over sizes, so this list does not depend on "sizes".
    for (const HiddenPanel& p : hiddenPanels()) {
        Json alts = Json::array();
        for (GameObject* a : p.alternatives) alts.push_back(a->path());
        panels.push_back({{"path", p.object->path()}, {"widgets", p.widgets}, {"alternatives", alts}});
    }
    reply["faults"] = faults;
    reply["hidden"] = panels;
}

void cmdDevice(Session&, const Json& req, Json&) {
    // The device the player used last, as the prompts and touch controls follow it.
    std::string name = str(req, "name");
    static constexpr std::pair<const char*, InputDevice> kDevices[] = {
        {"keyboard", InputDevice::Keyboard}, {"mouse", InputDevice::Mouse}, {"gamepad", InputDevice::Gamepad}, {"touch", InputDevice::Touch}};
    // The match is exact, so "Mouse" or an empty name is refused.
    auto it = std::find_if(std::begin(kDevices), std::end(kDevices), [&](auto& d) { return name == d.first; });
    if (it == std::end(kDevices)) failWith("\"name\" is keyboard, mouse, gamepad or touch");
    UiNavigation::noteDevice(it->second);
}

void cmdActive(Session&, const Json& req, Json&) {
    GameObject* o = objectAt(str(req, "path"));
    // Only a JSON true or false will do; 0 and 1 are refused rather than converted.
    if (!req.contains("value") || !req["value"].is_boolean()) failWith("\"value\" must be true or false");
    o->SetActive(req["value"].get<bool>());
}

void cmdQuit(Session& d, const Json&, Json&) {
    if (d.hooks.quit) d.hooks.quit();
    // Set after the hook has run. It also keeps Driver::serve from running the quit hook a second
    // time when its loop ends. The reply to quit still goes out, because the loop tests the flag
    // only before reading the next line.
    d.done = true;
}

// The protocol: every command, what its request carries beyond "cmd" and what its reply holds
// beyond "ok": true (a failure answers "ok": false and "error"). README.md points here; add
// commands freely, change none.
const Command kCommands[] = {
    {"hello", cmdHello,
     R"()",
     R"("protocol": 1, "game")"},
    {"load", cmdLoad,
     R"("scene": name, or "index": a build-list index)",
     R"(loads as the game would: the frame that switches it in and the new scene's first frame run; "scene", "index" of the scene active then)"},
    {"scene", cmdScene,
     R"()",
     R"("scene", "index" of the active scene, "loaded": every loaded scene)"},
    {"step", cmdStep,
     R"("frames": 0 to 1000000 (default 1))",
     R"(after the frames: "frame", "time", "unscaledTime", "timeScale")"},
    {"run", cmdRun,
     R"("seconds": 0 to 3600 of unscaled time)",
     R"(the same four fields)"},
    {"time", cmdTime,
     R"()",
     R"("frame", "time", "unscaledTime", "timeScale")"},
    {"find", cmdFind,
     R"("path")",
     R"("name", "tag", "layer", "activeSelf", "activeInHierarchy", "position", "components", "children")"},
    {"place", cmdPlace,
     R"("path", "position": [x, y, z])",
     R"(the object put there at once (a character lands on its next move))"},
    {"get", cmdGet,
     R"("component", "path" (default: the first active carrier), "field" (default: a label's text, an image's fill amount, a slider's value))",
     R"("value")"},
    {"set", cmdSet,
     R"("component", "path", "field" as get; "value")",
     R"(nothing more)"},
    {"call", cmdCall,
     R"("component", "path" as get; "method", "args": [...])",
     R"(nothing more: the handler has run)"},
    {"tap", cmdTap,
     R"("path")",
     R"(nothing more: the button pressed (an error when inactive or not interactable))"},
    {"static", cmdStatic,
     R"("name": "Class.field"; "value" to set it)",
     R"("value" when reading; a secret (the pass phrase, the ad networks' keys) is set but never shown)"},
    {"prefs", cmdPrefs,
     R"(nothing, or "key", and "value" (a 32-bit integer or a string) to write)",
     R"("values" (all), "value" (null when absent); a write that did not reach the disk answers ok:false with the reason (it holds for this run))"},
    {"log", cmdLog,
     R"("since": a line number (default 0))",
     R"("lines" since then, "next")"},
    {"key", cmdKey,
     R"("key" (e.g. "Space"), "action": "down", "up" or "press" (default; held one frame))",
     R"(nothing more)"},
    {"axis", cmdAxis,
     R"("name" (e.g. "Horizontal"), "value")",
     R"(nothing more)"},
    {"screenshot", cmdScreenshot,
     R"("path": a PNG file to write)",
     R"("path"; windowed only)"},
    {"click", cmdClick,
     R"("x", "y" in window pixels, "button" 1 to 5 (default 1, the only one the interface takes))",
     R"(nothing more (windowed: SDL mouse events at the next frame))"},
    {"rect", cmdRect,
     R"("path")",
     R"("rect": [x, y, w, h] of the widget, window pixels from the top-left)"},
    {"resize", cmdResize,
     R"("width", "height": 1 to 16384)",
     R"(nothing more; windowed only: the window resized and a frame drawn)"},
    {"layout", cmdLayout,
     R"("sizes": up to 64 [width, height] (default: the window's))",
     R"("faults" at each size (overlaps, cut text ...), "hidden": panels hiding widgets, with their alternatives)"},
    {"device", cmdDevice,
     R"("name": "keyboard", "mouse", "gamepad" or "touch")",
     R"(nothing more: prompts and touch controls follow that device)"},
    {"active", cmdActive,
     R"("path", "value": true or false)",
     R"(nothing more: the object switched on or off)"},
    {"quit", cmdQuit,
     R"()",
     R"(nothing more: the application-quit steps run, and the driver ends after the reply)"},
};

}  // namespace

// Text that does not parse is answered here and does not reach handle, so the session goes on with
// the next line.
Json Driver::handleLine(const std::string& line) {
    std::string err;
    auto req = parseJson(line, err);
    if (!req) return {{"ok", false}, {"error", "malformed JSON: " + err}};
    return handle(*req);
}

Json Driver::handle(const Json& req) {
    // The doubled braces matter: the JSON library reads a list of pairs that start with a string
    // as an object, so this is {"ok": true} and not an array.
    Json reply = {{"ok", true}};
    try {
        // Tested before "cmd" is looked for; otherwise an array or a number would be answered with
        // a misleading missing "cmd".
        if (!req.is_object()) failWith("a request is a JSON object");
        const std::string cmd = str(req, "cmd");
        const Command* c = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& k) { return cmd == k.name; });
        if (c == std::end(kCommands)) failWith("unknown command '" + cmd + "'");
        Session session{hooks_, frameTime_, done_};
        c->run(session, req, reply);
    } catch (const Failure& f) {
        // A fresh reply, so fields added before the failure are not sent along. What the command
        // had already changed in the game, such as frames it ran, is not undone.
        return {{"ok", false}, {"error", f.text}};
    } catch (const std::exception& e) {
        // Takes the standard exceptions, among them the JSON library's own for a value of the
        // wrong type, so that they become a reply instead of ending the run.
        return {{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    }
    return reply;
}

int Driver::serve() {
    std::string line;
    // The flag is tested before the read: after quit, getline would otherwise wait for a line that
    // may not come.
    while (!done_ && std::getline(std::cin, line)) {
        // Blank lines get no answer, so a client must count one reply per non-blank line. The \r
        // covers an empty line that ends in CR LF.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json reply = handleLine(line);
        // With indent -1 the reply is a single line, and line breaks inside strings are escaped,
        // so one line is one reply. The replace handler swaps invalid UTF-8, say in an object's
        // name, for U+FFFD; the default would throw here, outside the try in handle.
        std::string out = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
        // Needed when stdout is a pipe: it is then buffered in blocks, and a client waiting for
        // this reply before sending more would leave both sides waiting.
        std::fflush(stdout);
    }
    if (!done_ && hooks_.quit) hooks_.quit();  // stdin closed (or a stop signal): quit as the game would
    return 0;
}

}  // namespace rt::app
